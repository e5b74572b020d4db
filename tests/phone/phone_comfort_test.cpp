#include "tests/phone/phone_fixture.h"
