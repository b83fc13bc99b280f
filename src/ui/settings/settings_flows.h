#pragma once

#include <functional>

class QWidget;

namespace mirvo {

// What the settings rows start. The route table fills these in, so that this destination
// needs no knowledge of the folders that build the flows. Each flow opens over the given
// context (the settings screen); a flow left empty makes its row do nothing.
struct SettingsFlows {
    std::function<void(QWidget *context)> exportData;
    std::function<void(QWidget *context)> startMfaSetup;
    std::function<void(QWidget *context)> regenerateRecoveryCodes;
    std::function<void(QWidget *context)> disableMfa;
    // mfaEnabled: whether the user had two-factor on when the screen was last built; it decides
    // whether the flow asks for a code.
    std::function<void(QWidget *context, bool mfaEnabled)> changePassword;
    std::function<void(QWidget *context, bool mfaEnabled)> changeEmail;
    std::function<void(QWidget *context)> showSessions;
    std::function<void(QWidget *context)> showAudit;
    std::function<void(QWidget *context, bool mfaEnabled)> deleteAccount;
};

} // namespace mirvo
