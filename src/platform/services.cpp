#include "platform/services.hpp"

#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/ref.hpp"
#include "platform/screen.hpp"
#include "platform/time.hpp"

namespace orrery {

void ResetServices() {
    Input::Reset();
    Input::touchSupported = false;
    Time::Reset();
    Screen::Reset();
    Random::ResetState();
    Log::Clear();
    detail::ResetHandleOrder();
}

}  // namespace orrery
