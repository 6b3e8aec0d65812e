#include "analytics_modules/AppLifecycle.h"

#include <vector>

#include "analytics_modules/delivery/Deliverer.h"

namespace Quorvel::Modules {

namespace {

std::vector<std::unique_ptr<Engine::UI::Node>>& PersistentNodes() {
    static std::vector<std::unique_ptr<Engine::UI::Node>> nodes;
    return nodes;
}

}  // namespace

Engine::Event<bool>& AppLifecycle::PauseChanged() {
    static Engine::Event<bool> event;
    return event;
}

Engine::Event<>& AppLifecycle::Quitting() {
    static Engine::Event<> event;
    return event;
}

void AppLifecycle::FrameEnded() {
    Delivery::Deliverer::WakeHanded();
}

// Each node has its own heap allocation, so the returned reference stays valid when the vector
// grows. Names are not checked for duplicates; a search finds the oldest.
Engine::UI::Node& AppLifecycle::CreatePersistentNode(std::string_view name) {
    PersistentNodes().push_back(std::make_unique<Engine::UI::Node>(std::string(name)));
    return *PersistentNodes().back();
}

Engine::UI::Node* AppLifecycle::FindPersistentNode(std::string_view name) {
    for (const auto& node : PersistentNodes()) {
        if (node->Name() == name) return node.get();
    }
    return nullptr;
}

void AppLifecycle::ClearPersistentNodesForTests() {
    PersistentNodes().clear();
}

}  // namespace Quorvel::Modules
