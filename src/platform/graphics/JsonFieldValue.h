#pragma once
// Graphics documents in content (materials, terrains) are read through the same value tree as
// scene fields, so one reader serves both.
#include "platform/json/Json.h"
#include "platform/scene/FieldValue.h"

namespace drovanel {

// A JSON value as a field value (objects keep their member order; {"ref": ...} stays an object).
FieldValue JsonToFieldValue(const json::Json& j);

}  // namespace drovanel
