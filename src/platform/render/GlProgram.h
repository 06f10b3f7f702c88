#pragma once
#include <epoxy/gl.h>

#include <string>

namespace drovanel {

// A linked vertex + fragment shader program. Owns the GL object.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the compiler's log in `error` when that fails.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string* error);
  GLuint Id() const { return _id; }
  void Use() const { glUseProgram(_id); }
  // -1 for a name the program does not use.
  GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

 private:
  GLuint _id = 0;
};

}  // namespace drovanel
