/*
 * Turns a list of laid-out widgets into one ImGui frame and draws it over the bound framebuffer.
 * Init must succeed before Render, since it sets up the context, fonts and SDL and OpenGL backends
 * that drawing needs. Render walks the items in list order, so later ones cover earlier ones, and
 * sends each to DrawQuad or DrawText; DrawQuad takes its outline from FillPolygon and hands sliced
 * sprites to DrawSliced. Items are placed with y growing upwards while ImGui's y grows downwards,
 * so positions are flipped as height - y just before they go to ImGui.
 */
#include "platform/render/UiRenderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/log/Console.h"
#include "platform/render/RichText.h"
#include "platform/system/Resources.h"
#include "platform/window/Window.h"

namespace drovanel {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float SMALL_FONT = 20;
constexpr float LARGE_FONT = 48;

ImU32 ToU32(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f),
                                               std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)));
}

// The first font file there is: the game's own, else a common system font.
std::optional<std::string> FindFontFile() {
  if (std::optional<std::string> own = Resources::Locate("fonts/UI.ttf")) return own;
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                           "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
    // With an error_code, a path that can't be checked counts as absent instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return std::string(path);
  }
  return std::nullopt;
}

// Where a ray from `c` (inside or on the edge of the unit square) in direction `angle` leaves it.
Vector2 ExitPoint(const Vector2& c, float angle) {
  const Vector2 d(std::cos(angle), std::sin(angle));
  float t = 1e9f;
  // Each axis gives the distance to the side the ray heads for, and the nearer side wins. From
  // (0.5, 0.5) at angle 0, x gives (1 - 0.5) / 1 = 0.5 and y is skipped because its direction is
  // near zero, so the ray leaves at (1, 0.5).
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] > 1e-6f) t = std::min(t, (1 - c[axis]) / d[axis]);
    if (d[axis] < -1e-6f) t = std::min(t, -c[axis] / d[axis]);
  }
  return glm::clamp(c + d * t, Vector2(0), Vector2(1));
}

// The part of the unit square (u right, v up) a filled picture shows, as a convex polygon.
std::vector<Vector2> FillPolygon(const UiDrawItem& item) {
  const float f = std::clamp(item.fillAmount, 0.f, 1.f);
  const std::vector<Vector2> whole{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  if (item.imageType != Image::ImageType::Filled || f >= 1) return whole;
  // DrawQuad draws nothing for a polygon of fewer than three points.
  if (f <= 0) return {};
  const int origin = std::clamp(item.fillOrigin, 0, 3);
  switch (item.fillMethod) {
    case Image::FillMethod::Horizontal: {
      // Origin 1 fills from the right: an amount of 0.25 gives 0.75 to 1, where the other origins
      // give 0 to 0.25.
      const float lo = origin == 1 ? 1 - f : 0, hi = origin == 1 ? 1 : f;
      return {{lo, 0}, {lo, 1}, {hi, 1}, {hi, 0}};
    }
    case Image::FillMethod::Vertical: {
      const float lo = origin == 1 ? 1 - f : 0, hi = origin == 1 ? 1 : f;
      return {{0, lo}, {0, hi}, {1, hi}, {1, lo}};
    }
    default:
      break;
  }
  // Radial fills sweep round a centre from a start direction, clockwise or not.
  Vector2 centre(0.5f);
  float start = 0, span = 2 * PI;
  // Sweep angles count up from 0 at the start direction; cw maps them to ordinary angles, which
  // grow anticlockwise because v points up.
  const float cw = item.fillClockwise ? -1.f : 1.f;
  if (item.fillMethod == Image::FillMethod::Radial360) {
    start = (-90.f + 90.f * static_cast<float>(origin)) * PI / 180;  // bottom, right, top, left
  } else if (item.fillMethod == Image::FillMethod::Radial180) {
    // From the middle of the origin edge, sweeping over the half-plane inside the square.
    const Vector2 mids[4] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
    centre = mids[origin];
    const float inward = (90.f + 90.f * static_cast<float>(origin)) * PI / 180;
    // The sweep is centred on the inward direction, so it begins half a span before it. Clockwise
    // from the bottom edge, inward is 90 degrees, the start is 90 + 90 = 180 and a full sweep ends
    // at 0.
    start = inward - cw * PI / 2;
    span = PI;
  } else {
    // Radial90 from a corner: bottom-left, top-left, top-right, bottom-right.
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    centre = corners[origin];
    const float inward = (45.f - 90.f * static_cast<float>(origin)) * PI / 180;
    start = inward - cw * PI / 4;
    span = PI / 2;
  }
  const float sweep = span * f;
  // The centre has to be the first point: DrawQuad fans its triangles out from point 0, which also
  // suits sweeps past half a turn, where the outline is no longer convex.
  std::vector<Vector2> polygon{centre};
  // Sample the sweep finely and add the square's corners it passes, in angle order.
  std::vector<float> angles;
  constexpr int STEPS = 48;
  for (int i = 0; i <= STEPS; ++i) angles.push_back(sweep * static_cast<float>(i) / STEPS);
  // Without the corners the outline could cut across them between two samples. For Radial360 from
  // the top, clockwise, at 0.25, start and sweep are both 90 degrees: corner (1, 1) lies at 45, so
  // a = -(45 - 90) = 45 and it is added, while (1, 0) gives 135 and is left out.
  for (const Vector2 corner : whole) {
    const Vector2 d = corner - centre;
    // A Radial90 centre is itself a corner and has no direction from itself.
    if (glm::length(d) < 1e-6f) continue;
    float a = cw * (std::atan2(d.y, d.x) - start);
    // The second fmod brings negative angles into 0 to a full turn: -45 degrees becomes 315.
    a = std::fmod(std::fmod(a, 2 * PI) + 2 * PI, 2 * PI);
    if (a < sweep) angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  for (float a : angles) polygon.push_back(ExitPoint(centre, start + cw * a));
  return polygon;
}

}  // namespace

// Tears down in the reverse order of Init. The backends need their ImGui context current, so it is
// destroyed last, and the listener has to go because it captures this. The window must therefore
// outlive the renderer.
UiRenderer::~UiRenderer() {
  if (!_context) return;
  ImGui::SetCurrentContext(_context);
  if (_backendsReady) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  if (_window && _listener) _window->RemoveEventListener(_listener);
  ImGui::DestroyContext(_context);
}

bool UiRenderer::Init(Window& window, std::string* error) {
  _window = &window;
  _context = ImGui::CreateContext();
  ImGui::SetCurrentContext(_context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  if (std::optional<std::string> file = FindFontFile()) {
    _small = io.Fonts->AddFontFromFileTTF(file->c_str(), SMALL_FONT);
    _large = io.Fonts->AddFontFromFileTTF(file->c_str(), LARGE_FONT);
  }
  // Both pointers are replaced together, so FontFor has a font to return for either size.
  if (!_small || !_large) {
    Console::Write(Console::Level::Warning, "No font file for the screens: drawing texts with the built-in font");
    ImFontConfig config;
    config.SizePixels = 13;
    _small = _large = io.Fonts->AddFontDefault(&config);
  }
  if (!ImGui_ImplSDL2_InitForOpenGL(window.NativeWindow(), window.GlContext())) {
    if (error) *error = "the widget library can't use the window";
    return false;
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    // _backendsReady is still false here, so the destructor won't shut the SDL backend down; the
    // context is left for it to destroy.
    ImGui_ImplSDL2_Shutdown();
    if (error) *error = "the widget library can't draw with this OpenGL";
    return false;
  }
  _backendsReady = true;
  _listener = window.AddEventListener([this](const SDL_Event& e) {
    // ImGui works on one global current context, so it is selected again before each use in case
    // another one was made current.
    ImGui::SetCurrentContext(_context);
    ImGui_ImplSDL2_ProcessEvent(&e);
  });
  return true;
}

// The switch lies midway, at (20 + 48) / 2 = 34: a size of 34 still takes the small font and 35
// the large one. ImGui scales the glyphs from the baked size to the one asked for.
ImFont* UiRenderer::FontFor(float size) const { return size > (SMALL_FONT + LARGE_FONT) * 0.5f ? _large : _small; }

void UiRenderer::Render(const UiDrawList& list, int width, int height, RenderStats& stats) {
  ImGui::SetCurrentContext(_context);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The widget tree is laid out in drawable pixels.
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // The SDL backend's NewFrame has just filled in both values from the window, so they are
  // replaced after it and before ImGui::NewFrame, which uses them.
  io.DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();
  ImDrawList& dl = *ImGui::GetBackgroundDrawList();
  const auto h = static_cast<float>(height);
  for (const UiDrawItem& item : list.items) {
    if (item.clipped) {
      const Rect& c = item.clipRect;
      // The flip swaps the edges: with a height of 720, a clip from y = 100 to 150 becomes 570 to
      // 620 from the top. The last argument intersects it with the clip already in force.
      dl.PushClipRect(ImVec2(c.x, h - (c.y + c.height)), ImVec2(c.x + c.width, h - c.y), true);
    }
    if (item.kind == UiDrawItem::Kind::Quad) {
      DrawQuad(dl, item, h);
    } else {
      DrawText(dl, item, h);
    }
    if (item.clipped) dl.PopClipRect();
  }
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  ImGui_ImplOpenGL3_RenderDrawData(data);
  // Counts the commands ImGui made, not the items: neighbours sharing texture and clip can end up
  // in one command.
  for (int i = 0; i < data->CmdListsCount; ++i) stats.drawCalls += data->CmdLists[i]->CmdBuffer.Size;
  stats.uiItems += static_cast<int32_t>(list.items.size());
}

void UiRenderer::DrawQuad(ImDrawList& dl, const UiDrawItem& item, float height) {
  std::vector<Vector2> polygon = FillPolygon(item);
  if (polygon.size() < 3) return;
  const GpuTexture* texture =
      item.sprite.empty() ? nullptr : _sprites.Find(item.sprite, {"sprites", "icons", "textures"});
  if (texture && item.imageType == Image::ImageType::Sliced && item.sliceBorder > 0 && texture->width > 0 &&
      texture->height > 0) {
    DrawSliced(dl, item, *texture, height);
    return;
  }
  // Corners: bottom-left, top-left, top-right, bottom-right; the picture spans them.
  const Vector2 origin = item.corners[0];
  Vector2 across = item.corners[3] - item.corners[0];
  Vector2 up = item.corners[1] - item.corners[0];
  Vector2 lo(0), hi(1);
  // Shrinks the picture to a centred band of the box. A 200 x 100 picture has aspect 2; in a
  // square box share is 1 / 2, so it covers 0.25 to 0.75 of the height and the full width.
  if (item.preserveAspect && texture && texture->height > 0) {
    const float boxAspect = glm::length(up) > 0 ? glm::length(across) / glm::length(up) : 1.f;
    const float picture = static_cast<float>(texture->width) / static_cast<float>(texture->height);
    if (picture > boxAspect) {
      const float share = boxAspect / picture;
      lo.y = (1 - share) * 0.5f;
      hi.y = 1 - lo.y;
    } else {
      const float share = picture / boxAspect;
      lo.x = (1 - share) * 0.5f;
      hi.x = 1 - lo.x;
    }
  }
  // Without a sprite, each vertex samples the atlas's white pixel, so the quad comes out in the
  // plain item colour.
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  const ImU32 color = ToU32(item.color);
  // The texture has to be pushed before PrimReserve, which counts the new indices towards the
  // current draw command.
  if (texture) dl.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture->id)));
  const int n = static_cast<int>(polygon.size());
  dl.PrimReserve((n - 2) * 3, n);
  // Read after PrimReserve, which may begin a new vertex range and restart the index at 0.
  const auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
  for (const Vector2& p : polygon) {
    // Only the position uses the shrunk band; uv keeps p. The whole picture is thus scaled into
    // the band instead of cropped, and a partial fill cuts shape and picture at the same place.
    const Vector2 placed = lo + p * (hi - lo);
    const Vector2 screen = origin + across * placed.x + up * placed.y;
    // Texture rows were stored bottom first, so v grows upwards like the square's.
    const ImVec2 uv = texture ? ImVec2(p.x, p.y) : white;
    dl.PrimWriteVtx(ImVec2(screen.x, height - screen.y), uv, color);
  }
  // Four points give the triangles 0-1-2 and 0-2-3, matching the (n - 2) * 3 indices reserved.
  for (int i = 1; i + 1 < n; ++i) {
    dl.PrimWriteIdx(base);
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
  }
  // Puts the font atlas back, which texts and flat quads draw from.
  if (texture) dl.PopTextureID();
}

void UiRenderer::DrawSliced(ImDrawList& dl, const UiDrawItem& item, const GpuTexture& texture, float height) {
  const Vector2 origin = item.corners[0];
  const Vector2 across = item.corners[3] - item.corners[0];
  const Vector2 up = item.corners[1] - item.corners[0];
  const float width = glm::length(across), tall = glm::length(up);
  // Guards the divisions below; written this way it also rejects NaN.
  if (!(width > 0) || !(tall > 0)) return;
  // The border on screen, at most half the widget each way; the sprite's share of it likewise.
  const float border = item.sliceBorder * (item.sliceScale > 0 ? item.sliceScale : 1.f);
  // Positions and uv are fractions of their own sizes. A border of 10 at scale 2 on a widget 100
  // wide gives bx = 20 / 100 = 0.2, while on a texture 40 wide ux = 10 / 40 = 0.25: the scale
  // changes only the size on screen.
  const float bx = std::min(border / width, 0.5f), by = std::min(border / tall, 0.5f);
  const float ux = std::min(item.sliceBorder / static_cast<float>(texture.width), 0.5f);
  const float uy = std::min(item.sliceBorder / static_cast<float>(texture.height), 0.5f);
  const float xs[4] = {0, bx, 1 - bx, 1}, ys[4] = {0, by, 1 - by, 1};
  const float us[4] = {0, ux, 1 - ux, 1}, vs[4] = {0, uy, 1 - uy, 1};
  const ImU32 color = ToU32(item.color);
  dl.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture.id)));
  // A 4 x 4 grid of shared vertices makes 9 cells of two triangles each.
  dl.PrimReserve(9 * 6, 16);
  const auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      const Vector2 screen = origin + across * xs[i] + up * ys[j];
      // Texture rows were stored bottom first, so v grows upwards like the widget's.
      dl.PrimWriteVtx(ImVec2(screen.x, height - screen.y), ImVec2(us[i], vs[j]), color);
    }
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Vertices were written row by row, so the cell at i = 1, j = 2 starts at base + 9 and its
      // upper neighbour is base + 13.
      const auto at = [&](int di, int dj) { return static_cast<ImDrawIdx>(base + (j + dj) * 4 + (i + di)); };
      for (ImDrawIdx idx : {at(0, 0), at(0, 1), at(1, 1), at(0, 0), at(1, 1), at(1, 0)}) dl.PrimWriteIdx(idx);
    }
  dl.PopTextureID();
}

void UiRenderer::DrawText(ImDrawList& dl, const UiDrawItem& item, float height) {
  if (item.text.empty() || !(item.fontSize > 0)) return;
  ImFont* font = FontFor(item.fontSize);
  const float size = item.fontSize;
  const Rect& r = item.rect;
  // A rectangle without width doesn't wrap; lines then break only at newlines.
  const float wrap = r.width > 0 ? r.width : 1e9f;

  // Words in their colours, laid out in lines no wider than the rectangle.
  struct Piece {
    std::string text;
    ImU32 color;
    float width;
  };
  struct Line {
    std::vector<Piece> pieces;
    float width = 0;
  };
  std::vector<Line> lines(1);
  auto measure = [&](const std::string& s) { return font->CalcTextSizeA(size, 1e9f, 0, s.c_str()).x; };
  const float space = measure(" ");
  for (const TextRun& run : ParseRichText(item.text, item.color)) {
    const ImU32 color = ToU32(run.color);
    size_t i = 0;
    while (i < run.text.size()) {
      if (run.text[i] == '\n') {
        lines.emplace_back();
        ++i;
        continue;
      }
      if (run.text[i] == ' ') {
        // Blanks that would open a line are dropped, so wrapped lines start flush.
        if (!lines.back().pieces.empty()) {
          lines.back().pieces.push_back({" ", color, space});
          lines.back().width += space;
        }
        ++i;
        continue;
      }
      size_t end = run.text.find_first_of(" \n", i);
      if (end == std::string::npos) end = run.text.size();
      std::string word = run.text.substr(i, end - i);
      const float w = measure(word);
      Line* line = &lines.back();
      // A word that runs past the edge starts the next line.
      if (!line->pieces.empty() && line->width + w > wrap + 0.5f) {
        lines.emplace_back();
        // Fetched again because emplace_back may have moved the lines.
        line = &lines.back();
      }
      line->pieces.push_back({std::move(word), color, w});
      line->width += w;
      i = end;
    }
  }
  // Blanks at the end of a line take no room.
  for (Line& line : lines) {
    while (!line.pieces.empty() && line.pieces.back().text == " ") {
      line.width -= line.pieces.back().width;
      line.pieces.pop_back();
    }
  }
  const float lineHeight = size;
  const float total = lineHeight * static_cast<float>(lines.size());
  const int anchor = static_cast<int>(item.alignment);
  // The alignment counts row by row from the top left: 5 gives row 1, column 2, which is middle
  // right.
  const int row = anchor / 3, column = anchor % 3;
  // Screen y grows upwards; the text's top edge, then each line down from it.
  float top = r.y + r.height;
  // Centres the block: a rectangle from 100 to 160 with 40 of text gives top = 100 + (60 + 40) / 2
  // = 150, leaving 10 above and below.
  if (row == 1) top = r.y + (r.height + total) * 0.5f;
  if (row == 2) top = r.y + total;
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float x = r.x;
    if (column == 1) x = r.x + (r.width - line.width) * 0.5f;
    if (column == 2) x = r.x + r.width - line.width;
    const float y = height - (top - lineHeight * static_cast<float>(l));
    for (const Piece& p : line.pieces) {
      // Only the drawn position is rounded to whole pixels; x keeps its fraction so that rounding
      // errors don't add up along the line.
      if (p.text != " ") dl.AddText(font, size, ImVec2(std::round(x), std::round(y)), p.color, p.text.c_str());
      x += p.width;
    }
  }
}

}  // namespace drovanel
