#pragma once
// Elementary functions that give the same bits on every build. The C libraries of the desktop
// and of the web build round some results of sin, tan, exp and the like an ulp apart, and the
// game feeds such results back into positions and the camera. These evaluate in double from
// + - * / and sqrt alone, which IEEE 754 rounds the same everywhere, and round once to float,
// so they also agree with the correctly rounded result in all but the rarest cases.
namespace orrery {

float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
float Atan2(float y, float x);
float Exp(float x);
float Pow(float base, float exponent);

}  // namespace orrery
