#pragma once

#include <stdexcept>

namespace mirvo {

// A failure worth trying again: the server could not be reached or answered with an
// error, or it sent an instant that did not parse. Cached queries retry these with a
// back-off; every other exception (a malformed record, say) fails a query at once.
class RetryableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}
