#pragma once
// Records the message boxes the window shows, in place of the real ones.

#include "MessageBoxes.h"

#include <functional>
#include <string>
#include <vector>

struct ShownBox {
    std::string prompt;
    MsgBoxStyle style;
    std::string title;
};

class FakeMessageBoxes final : public MessageBoxes {
public:
    void MsgBox(std::string_view prompt, MsgBoxStyle style, std::string_view title) override
    {
        shown.push_back({std::string(prompt), style, std::string(title)});
        if (whileOpen)
            whileOpen();
    }

    std::vector<ShownBox> shown;
    // Runs while a box is open, as events the toolkit delivers then would.
    std::function<void()> whileOpen;
};
