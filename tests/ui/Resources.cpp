#include "TestResources.h"

// A localised mode text far longer than any menu item.
GYRO_TEST_RESOURCES("Examine: rotate, pan and zoom around the model, seek to a point, zoom to an "
                    "area and step through the saved views")
