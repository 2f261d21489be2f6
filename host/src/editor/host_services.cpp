// host_services.cpp - the running host's services, as the session gave them.
#include "editor/host_services.h"

namespace brimlo::editor {

namespace {
HostServices* running_services = nullptr;
}

HostServices* host_services() { return running_services; }

void set_host_services(HostServices* services) { running_services = services; }

UiDriver* host_ui() { return running_services ? running_services->ui() : nullptr; }

}  // namespace brimlo::editor
