#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ConsoleSession.h"
#include "engine/ui/Component.h"

namespace Engine::UI {

class Node;
class Text;
class Image;
class ScrollView;

// The testers' console drawn over the game: the commands by group with their descriptions
// (tap one to start its line), the selected command's arguments (an enumeration's members as
// buttons), the line being typed with Run and Close buttons, and the latest outcomes.
//
// It only draws and forwards taps: what it shows lives in the ConsoleSession, which outlives
// scene reloads; the overlay is built again over each new scene. While the session is closed
// the overlay's node is inactive and takes no input.
class ConsoleOverlay : public Component {
public:
    ConsoleOverlay(Node& node, ConsoleSession& session);

    // Builds the overlay as the last child of `parent` (drawn above everything under it).
    static ConsoleOverlay& Build(Node& parent, ConsoleSession& session);

    ConsoleSession& Session() const { return _session; }
    // Brings the overlay up to date with the session now (Update does it once a frame).
    void Refresh();

    static constexpr std::size_t VisibleOutputLines = 12;

protected:
    void Update(float deltaTime) override;

private:
    void BuildLayout();
    void RebuildCommandList();
    void RebuildArgumentButtons();
    void RefreshTexts();

    ConsoleSession& _session;
    Node* _panel = nullptr;
    Node* _listContent = nullptr;
    ScrollView* _list = nullptr;
    Node* _argumentRow = nullptr;
    Text* _usage = nullptr;
    Text* _input = nullptr;
    std::vector<Text*> _outputLines;
    std::uint64_t _shownRevision = ~std::uint64_t{0};
    std::uint64_t _listRevision = ~std::uint64_t{0};
    std::string _argumentsFor;  // the command whose argument buttons are shown
    bool _shownOpen = false;
};

}  // namespace Engine::UI
