// The end of a test: whatever it left under way is ended while the objects
// it talks to are still alive, so that nothing it started holds its owners
// (a network manager keeps itself and its requester alive until its request
// answers) past the test or answers into the next one.
#pragma once

namespace tests {

// Cancels every HTTP request still under way (its owner hears "cancelled",
// as when the platform cancels it), waits for background work, and runs
// what they posted to the main run loop. A cancelled request may start the
// next one of its queue, so it goes on until nothing is left. Call it on the
// main run loop's thread, before the loop is reset.
void finishRequests();

}  // namespace tests
