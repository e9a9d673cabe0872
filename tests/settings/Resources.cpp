/*
 * Invokes the test resource macro with the text "Examine".
 */
#include "TestResources.h"

GYRO_TEST_RESOURCES("Examine")
