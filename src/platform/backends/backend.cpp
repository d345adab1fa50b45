/*
 * Owns the current backend and keeps the held time that is taken off its clock.
 */
#include "platform/backends/backend.h"

namespace {
DisplayBackend* gBackend = nullptr;
HoldRequest gHoldRequest = HoldRequest::None;
double gHeldMs = 0;
}  // namespace

void RequestHold(HoldRequest request) { gHoldRequest = request; }

// Taking clears the request, so each is acted on once; a newer request replaces one still waiting.
HoldRequest TakeHoldRequest() {
  const HoldRequest r = gHoldRequest;
  gHoldRequest = HoldRequest::None;
  return r;
}

void AddHeldMs(double ms) { gHeldMs += ms; }
double HeldMs() { return gHeldMs; }

DisplayBackend& Display() {
  if (gBackend == nullptr) gBackend = MakeHeadlessBackend();
  return *gBackend;
}

// At 5000 ms with 1200 ms held, the result is 3800.
uint64_t DisplayClockMs() { return static_cast<uint64_t>(Display().NowMs() - gHeldMs); }

void InstallBackend(DisplayBackend* backend) {
  delete gBackend;
  gBackend = backend;
  gHeldMs = 0;  // the new display's clock
}
