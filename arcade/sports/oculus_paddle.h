#pragma once
// The player's air hockey paddle ("AirHockeyPaddle2"): a grabbable like any other. The puck
// tells it apart by name to pulse the holding hand on a hit.

#include "platform/interaction/grabbable.h"

class OculusPaddle : public rw::Grabbable {};
