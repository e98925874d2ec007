#pragma once
// The test modes a record is made in (CTestData::m_nTestMode). Any value
// other than a ride or a brake test is metering; new records of that kind
// are stored with 5.
namespace tarvo {

enum TestMode : int {
    kModeRide = 1,      // ride quality: speed, acceleration, vibration
    kModeFall = 2,      // brake test: the car falls and the safety gear stops it
    kModeMetering = 5,  // checking the sensor with a known signal
};

inline bool IsRideMode(int mode) {
    return mode == kModeRide;
}
inline bool IsFallMode(int mode) {
    return mode == kModeFall;
}
inline bool IsMeteringMode(int mode) {
    return mode != kModeRide && mode != kModeFall;
}

}  // namespace tarvo
