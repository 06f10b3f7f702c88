# Writes the station templates (Campfire, Furnace, Anvil, DryingRack, TanningRack, RainCollector,
# StarterCampfire) into content/templates from the renderer's primitives. Run from the repository root:
#   python3 tools/generate_stations/generate_stations.py
import json, math
def part(id_, prim, mat, pos, scale, rot=None):
    o = {"id": id_, "name": id_[0].upper()+id_[1:], "position": pos, "scale": scale,
         "components": [{"type": "MeshFilter", "fields": {"primitive": prim}},
                        {"type": "MeshRenderer", "fields": {"material": mat}}]}
    if rot: o["rotation"] = rot
    return o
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

def fire_children(base_mat, big):
    kids = []
    n = 8 if not big else 0
    for i in range(n):
        a = 2*math.pi*i/n
        kids.append(part(f"stone{i}", "Sphere", "Rock", [round(0.45*math.cos(a),3), 0.08, round(0.45*math.sin(a),3)], [0.22, 0.16, 0.22]))
    return kids
# Campfire: a ring of stones, crossed logs, flames and a light shown while burning.
kids = fire_children("Rock", False)
kids.append(part("log0", "Cylinder", "PalmTrunk", [0, 0.12, 0], [0.12, 0.7, 0.12], [90, 0, 30]))
kids.append(part("log1", "Cylinder", "PalmTrunk", [0, 0.16, 0], [0.12, 0.7, 0.12], [90, 0, -30]))
kids.append(part("flames", "Cone", "Ember", [0, 0.4, 0], [0.35, 0.5, 0.35]))
kids.append({"id": "fireLight", "name": "FireLight", "position": [0, 0.6, 0],
             "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.6, 0.3, 1], "intensity": 1.6, "range": 7}}]})
write(template("Campfire", {"type": "BurnableItemInteractable", "fields": {"m_WorkstationName": "Campfire",
      "m_Fire": {"ref": "flames"}, "m_FireLight": {"ref": "fireLight"}, "m_InteractionType": "HAND"}}, [1.2, 1.0, 1.2], kids, "log0"))
# Furnace: a stone block with a fire mouth and a chimney.
kids = [part("body", "Box", "Rock", [0, 0.6, 0], [1.2, 1.2, 1.2]),
        part("chimney", "Cylinder", "Rock", [0, 1.55, 0], [0.35, 0.7, 0.35]),
        part("mouth", "Box", "Ember", [0, 0.35, 0.58], [0.5, 0.35, 0.06]),
        {"id": "fireLight", "name": "FireLight", "position": [0, 0.4, 0.9],
         "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.55, 0.25, 1], "intensity": 1.4, "range": 6}}]}]
write(template("Furnace", {"type": "BurnableItemInteractable", "fields": {"m_WorkstationName": "Furnace", "m_PivotHeight": 0.8,
      "m_Fire": {"ref": "mouth"}, "m_FireLight": {"ref": "fireLight"}, "m_InteractionType": "GEARS"}}, [1.3, 1.9, 1.3], kids, "body"))
# Anvil: a dark iron block on a log stump.
kids = [part("stump", "Cylinder", "PalmTrunk", [0, 0.3, 0], [0.5, 0.6, 0.5]),
        part("block", "Box", "RockMetal", [0, 0.72, 0], [0.8, 0.25, 0.35]),
        part("horn", "Cone", "RockMetal", [0.5, 0.74, 0], [0.2, 0.35, 0.2], [0, 0, -90])]
write(template("Anvil", {"type": "Anvil", "fields": {"m_InteractionType": "GEARS"}}, [1.0, 0.9, 0.6], kids, "block"))
# Racks: two posts and a crossbar; the drying rack hangs strips, the tanning rack a hide.
def rack(name, hang, mat, workstation):
    kids = [part("postL", "Cylinder", "PalmTrunk", [-0.7, 0.8, 0], [0.08, 1.6, 0.08]),
            part("postR", "Cylinder", "PalmTrunk", [0.7, 0.8, 0], [0.08, 1.6, 0.08]),
            part("bar", "Cylinder", "PalmTrunk", [0, 1.55, 0], [0.07, 1.5, 0.07], [0, 0, 90])]
    props = []
    for i, p in enumerate(hang):
        kids.append(part(f"hang{i}", "Box", mat, p[0], p[1]))
        props.append({"ref": f"hang{i}"})
    write(template(name, {"type": "OneItemInteractable", "fields": {"m_WorkstationName": workstation,
          "_proccessingObjects": props, "m_InteractionType": "HAND"}}, [1.6, 1.7, 0.4], kids, "bar"))
rack("DryingRack", [([x, 1.3, 0], [0.12, 0.45, 0.03]) for x in (-0.45, -0.15, 0.15, 0.45)], "Skin", "DryingRack")
rack("TanningRack", [([0, 0.95, 0], [1.1, 1.0, 0.04])], "Skin", "TanningRack")
# Rain collector: a wide funnel on a barrel.
kids = [part("barrel", "Cylinder", "Crate", [0, 0.4, 0], [0.6, 0.8, 0.6]),
        part("funnel", "Cone", "Crate", [0, 1.05, 0], [1.1, 0.5, 1.1], [180, 0, 0]),
        part("water", "Cylinder", "Water", [0, 0.79, 0], [0.5, 0.02, 0.5])]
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
