#pragma once

#include "empty_state.h"

#include <exception>
#include <functional>

namespace mirvo {

class Button;

// The error state of a screen whose data did not load: the server's message when the failure
// is an ApiException, a generic one otherwise, and "Δοκίμασε ξανά" to run the retry.
class ErrorRetry : public EmptyState {
    Q_OBJECT

public:
    ErrorRetry(std::exception_ptr error, std::function<void()> retry, QWidget *parent = nullptr);

    Button *retryButton() const { return m_retry; }

private:
    Button *m_retry;
};

} // namespace mirvo
