# Writes content/templates/StationScreens.json: the windows of the burning stations, the single-item
# workstations and the anvil, each with the shared progress part. Run from the repository root:
#   python3 tools/generate_stations/generate_station_screens.py
import json
def rt(**f): return {"type": "RectTransform", "fields": f}
def label(id_, pos, size, font, text=""):
    return {"id": id_, "name": id_, "layer": "UI", "components": [
        rt(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=pos, sizeDelta=size),
        {"type": "Label", "fields": {"text": text, "fontSize": font, "alignment": "UpperCenter" if font < 20 else "MiddleCenter", "color": [1, 1, 1, 0.92], "raycastTarget": False}}]}
def screen(prefix, controller, slots, extra_children=(), extra_fields=None):
    w = prefix + "Window"
    fields = {"_window": {"ref": w}, "_container": {"ref": prefix + "Slots"}, "_title": {"ref": prefix + "Title"},
              "_status": {"ref": prefix + "Status"}}
    fields.update(extra_fields or {})
    width = 90 + 70 * slots
    children = [
        label(prefix + "Title", [0, -10], [300, 30], 22),
        {"id": prefix + "Slots", "name": "Slots", "layer": "UI", "components": [
            rt(anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], anchoredPosition=[0, -46], sizeDelta=[70 * slots, 64]),
            {"type": "GridLayoutGroup", "fields": {"cellSize": [64, 64], "spacing": [6, 6], "constraint": "FixedColumnCount", "constraintCount": slots}},
            {"type": "ItemContainer", "fields": {"_Name": prefix[0].upper() + prefix[1:], "m_Window": {"ref": w}}},
            {"type": "SlotView", "fields": {"m_SlotTemplate": "InventorySlot"}}]},
        label(prefix + "Status", [0, -116], [300, 140], 15),
        # The shared progress part, placed near the bottom of the panel (above the anvil's button).
        {"id": prefix + "ProgressPlace", "name": "ProgressPlace", "layer": "UI", "components": [
            rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 68], sizeDelta=[260, 64])],
         "children": [{"id": prefix + "Progress", "template": "StationWindow", "name": "StationWindow"}]},
    ] + list(extra_children)
    return {"id": prefix + "Screen", "name": controller, "layer": "UI", "components": [
        rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]), {"type": controller, "fields": fields}],
        "children": [{"id": w, "name": controller + "Panel", "layer": "UI", "components": [
            rt(anchoredPosition=[-230, 0], sizeDelta=[max(320, width), 400]),
            {"type": "Image", "fields": {"sprite": "ui/window", "color": [0.2, 0.18, 0.15, 0.92], "type": "Sliced", "spriteBorder": 16}},
            {"type": "CanvasGroup"}, {"type": "UIWindow", "fields": {"isOpen": False, "deactivateWhenClosed": False}}],
            "children": children}]}
repair = {"id": "anvilRepair", "name": "Repair", "layer": "UI", "components": [
    rt(anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0], anchoredPosition=[0, 14], sizeDelta=[200, 44]),
    {"type": "Image", "fields": {"sprite": "ui/button", "type": "Sliced", "spriteBorder": 14}}, {"type": "Button"}],
    "children": [{"id": "anvilRepairText", "name": "Text", "layer": "UI", "components": [
        rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
        {"type": "Label", "fields": {"text": "AnvilRepairKey", "alignment": "MiddleCenter", "raycastTarget": False}},
        {"type": "LocalizedLabel", "fields": {"key": "AnvilRepairKey"}}]}]}
doc = {"name": "StationScreens", "objects": [{"id": "stationScreens", "name": "StationScreens", "layer": "UI",
    "components": [rt(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])],
    "children": [screen("burning", "BurningStationWindow", 3), screen("workstation", "WorkstationWindow", 2),
                 screen("anvil", "AnvilWindow", 2, [repair], {"_repairButton": {"ref": "anvilRepair"}})]}]}
open("content/templates/StationScreens.json", "w").write(json.dumps(doc, indent=1) + "\n")
