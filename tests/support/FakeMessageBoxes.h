#pragma once
// Records the message boxes a program shows, in place of the real ones, and answers them.

#include "MessageBoxes.h"

#include <functional>
#include <string>
#include <vector>

struct ShownBox {
    std::string prompt;
    platform::MsgBoxStyle style;
    std::string title;
};

class FakeMessageBoxes final : public platform::MessageBoxes {
public:
    platform::MsgBoxResult MsgBox(std::string_view prompt, platform::MsgBoxStyle style,
                                  std::string_view title) override
    {
        shown.push_back({std::string(prompt), style, std::string(title)});
        if (whileOpen)
            whileOpen();
        return answer;
    }

    std::vector<ShownBox> shown;
    // The button every box is closed with.
    platform::MsgBoxResult answer = platform::MsgBoxResult::Ok;
    // Runs while a box is open, as events the toolkit delivers then would.
    std::function<void()> whileOpen;
};
