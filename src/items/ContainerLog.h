#pragma once

namespace drovanel {

class ILog;

// The log of containers and the slots they show ("ItemContainer": errors only).
ILog& ContainerLogger();

}  // namespace drovanel
