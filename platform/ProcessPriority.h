#pragma once
// Process scheduling priority. The brake test raises it so that a busy
// machine does not starve the stream; where the system does not allow it
// (an unprivileged user cannot lower the nice value) the program carries on
// at the priority it has.
namespace tarvo {

// Raises the priority of the whole process for the rest of its life, as far
// as the system allows. Returns whether anything was raised.
bool RaiseProcessPriority();

}  // namespace tarvo
