// The monotonic clock read at the kernel's tick (a few milliseconds), at a fraction of the cost
// of platform::monotonicSeconds: for loops that look at it every few microseconds to pump events
// every ten milliseconds or more. Tests' holds and advances of the monotonic clock steer it too.
#pragma once

namespace platform {

double coarseMonotonicSeconds();

} // namespace platform
