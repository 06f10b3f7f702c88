# Writes the station templates (Campfire, Furnace, Anvil, DryingRack, TanningRack, RainCollector,
# StarterCampfire) into content/templates. What they look like are the meshes under
# content/meshes/Stations/ (tools/generate_station_models, made in each template's own frame); the
# parts a station shows and hides while it works (flames, glowing mouth, hanging strips, water) are
# parts of their own. Run from the repository root:
#   python3 tools/generate_stations/generate_stations.py
import json, math
def part(id_, prim, mat, pos, scale, rot=None):
    o = {"id": id_, "name": id_[0].upper()+id_[1:], "position": pos, "scale": scale,
         "components": [{"type": "MeshFilter", "fields": {"primitive": prim}},
                        {"type": "MeshRenderer", "fields": {"material": mat}}]}
    if rot: o["rotation"] = rot
    return o
# A part drawn with one of the stations' meshes, placed as it was made.
def model(id_, mesh):
    return {"id": id_, "name": id_[0].upper()+id_[1:],
            "components": [{"type": "MeshFilter", "fields": {"mesh": "Stations/" + mesh}},
                           {"type": "MeshRenderer", "fields": {"material": "Props"}}]}
def template(name, station_comp, collider_size, children, outline):
    station_comp["fields"]["m_EnableOutline"] = True
    # The most time away a station catches up on when the game starts again: a week.
    station_comp["fields"]["m_MaxOfflineHours"] = 168
    station_comp["fields"]["m_OutlineMeshRenderer"] = {"ref": outline}
    components = [{"type": "BoxCollider", "fields": {"center": [0, collider_size[1]/2, 0], "size": collider_size}}, station_comp]
    if name in PLACEABLE:
        components = piece_components(name, collider_size) + components
    return {"name": name, "objects": [{"id": name[0].lower()+name[1:], "name": name, "layer": "Interactable",
        "components": components, "children": children}]}
# The stations a player places with the building plan: each is a building piece of its own name
# (no materials of its own: placing it uses up the station item), with a health to demolish.
PLACEABLE = {"Campfire", "Furnace", "Anvil", "DryingRack", "TanningRack", "RainCollector"}
def piece_components(name, size):
    return [{"type": "EntityEventHandler"},
            {"type": "GenericVitals", "fields": {"m_MaxHealth": 300.0, "m_Resistance": 0}},
            {"type": "BuildingPiece", "fields": {"m_PieceName": name, "m_RequiredItems": [],
                "m_Bounds": {"m_Center": [0, size[1]/2, 0], "m_Size": size}, "m_NeededSpace": "None",
                "m_SpacesToOccupy": [], "m_RequiresSockets": False, "m_CheckStability": False,
                "m_StabilityBoxes": [], "m_EnableTP": False}},
            {"type": "BuildableOverlap"}]
def write(t):
    open(f"content/templates/{t['name']}.json", "w").write(json.dumps(t, indent=1) + "\n")

# Campfire: a ring of stones, logs leaning together over embers, flames and a light shown while
# burning.
kids = [model("stones", "CampfireStones"), model("log0", "CampfireLogs"), model("flames", "Flames")]
kids.append({"id": "fireLight", "name": "FireLight", "position": [0, 0.6, 0],
             "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.6, 0.3, 1], "intensity": 1.6, "range": 7}}]})
write(template("Campfire", {"type": "BurnableItemInteractable", "fields": {"m_WorkstationName": "Campfire",
      "m_Fire": {"ref": "flames"}, "m_FireLight": {"ref": "fireLight"}, "m_InteractionType": "HAND"}}, [1.2, 1.0, 1.2], kids, "log0"))
# Furnace: a stone block with a fire mouth and a chimney.
kids = [model("body", "FurnaceBody"),
        part("mouth", "Box", "Ember", [0, 0.3, 0.56], [0.5, 0.36, 0.04]),
        {"id": "fireLight", "name": "FireLight", "position": [0, 0.4, 0.9],
         "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.55, 0.25, 1], "intensity": 1.4, "range": 6}}]}]
write(template("Furnace", {"type": "BurnableItemInteractable", "fields": {"m_WorkstationName": "Furnace", "m_PivotHeight": 0.8,
      "m_Fire": {"ref": "mouth"}, "m_FireLight": {"ref": "fireLight"}, "m_InteractionType": "GEARS"}}, [1.3, 1.9, 1.3], kids, "body"))
# Anvil: an iron anvil with a horn on a log stump.
kids = [model("stump", "AnvilStump"), model("block", "AnvilBlock")]
write(template("Anvil", {"type": "Anvil", "fields": {"m_InteractionType": "GEARS"}}, [1.0, 0.9, 0.6], kids, "block"))
# Racks: two posts and a crossbar; the drying rack hangs strips, the tanning rack a hide.
def rack(name, hang, mat, workstation):
    kids = [model("bar", "RackFrame")]
    props = []
    for i, p in enumerate(hang):
        kids.append(part(f"hang{i}", "Box", mat, p[0], p[1]))
        props.append({"ref": f"hang{i}"})
    write(template(name, {"type": "OneItemInteractable", "fields": {"m_WorkstationName": workstation,
          "_proccessingObjects": props, "m_InteractionType": "HAND"}}, [1.6, 1.7, 0.4], kids, "bar"))
rack("DryingRack", [([x, 1.3, 0], [0.12, 0.45, 0.03]) for x in (-0.45, -0.15, 0.15, 0.45)], "Skin", "DryingRack")
rack("TanningRack", [([0, 0.95, 0], [1.1, 1.0, 0.04])], "Skin", "TanningRack")
# Rain collector: a wide funnel on a barrel.
kids = [model("barrel", "RainBarrel"),
        part("water", "Cylinder", "Water", [0, 0.77, 0], [0.5, 0.02, 0.5])]
write(template("RainCollector", {"type": "OneItemInteractable", "fields": {"m_WorkstationName": "RainCollector",
      "_proccessingObjects": [{"ref": "water"}], "m_InteractionType": "HAND"}}, [1.1, 1.3, 1.1], kids, "barrel"))
# The campfire a new game finds on the beach: a campfire with a few logs already in it.
t = json.load(open("content/templates/Campfire.json"))
t["name"] = "StarterCampfire"
# It belongs to the island, not to a building: no piece to demolish or save.
t["objects"][0]["components"] = [c for c in t["objects"][0]["components"]
                                  if c["type"] not in ("BuildingPiece", "BuildableOverlap")]
for c in t["objects"][0]["components"]:
    if c["type"] == "BurnableItemInteractable":
        c["fields"]["m_InitialFuelName"] = "Log"
        c["fields"]["m_InitialFuelCount"] = 3
write(t)
