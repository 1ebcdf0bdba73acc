#include <gtest/gtest.h>

#include "technique_cases.h"
#include "techniques.h"
