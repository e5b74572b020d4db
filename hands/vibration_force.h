#pragma once
// How strongly a hand's controller vibrates for a pulse.

enum class VibrationForce : int { Light = 0, Medium = 1, Hard = 2 };
