#pragma once
// The modal message box both programs tell the user things with: a prompt, a title, buttons, an
// icon and a default button; the answer is the button that closed it. Each view supplies the
// system's own (Qt's, or MessageBoxA on Windows), tests a fake, so the programs' behaviour runs
// without a display.

#include <string_view>

namespace platform {

// The values are MessageBoxA's own, which the Windows back end adds together.
enum class MsgBoxButtons : unsigned { Ok = 0, YesNo = 4 };
enum class MsgBoxIcon : unsigned { None = 0, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgBoxDefaultButton : unsigned { First = 0, Second = 256 };

struct MsgBoxStyle {
    MsgBoxButtons Buttons = MsgBoxButtons::Ok;
    MsgBoxIcon Icon = MsgBoxIcon::None;
    MsgBoxDefaultButton DefaultButton = MsgBoxDefaultButton::First;

    // The style as one MessageBoxA value: 292 for YesNoQuestion.
    constexpr unsigned Value() const
    {
        return static_cast<unsigned>(Buttons) + static_cast<unsigned>(Icon) +
               static_cast<unsigned>(DefaultButton);
    }

    friend constexpr bool operator==(const MsgBoxStyle&, const MsgBoxStyle&) = default;

    // The boxes the programs show.
    static const MsgBoxStyle OkExclamation; // the drop warning
    static const MsgBoxStyle OkInformation; // a help text
    static const MsgBoxStyle YesNoQuestion; // the uninstaller's question, No the default
};

inline constexpr MsgBoxStyle MsgBoxStyle::OkExclamation{MsgBoxButtons::Ok, MsgBoxIcon::Exclamation};
inline constexpr MsgBoxStyle MsgBoxStyle::OkInformation{MsgBoxButtons::Ok, MsgBoxIcon::Information};
inline constexpr MsgBoxStyle MsgBoxStyle::YesNoQuestion{MsgBoxButtons::YesNo, MsgBoxIcon::Question,
                                                        MsgBoxDefaultButton::Second};

// The button that closed the box, as MessageBoxA answers.
enum class MsgBoxResult : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Shows the box and returns once the user has closed it. Lines of the prompt are separated
    // by CR LF. A Yes/No box closed any other way (Escape, its close box) answers No.
    virtual MsgBoxResult MsgBox(std::string_view prompt, MsgBoxStyle style,
                                std::string_view title) = 0;
};

} // namespace platform
