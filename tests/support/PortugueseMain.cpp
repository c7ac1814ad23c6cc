// The main of the test programs whose code reads translated texts: they
// speak Brazilian Portuguese, from the catalogues this build compiled,
// whatever the environment they were started in.
#include <gtest/gtest.h>

#include "platform/text/Language.h"

int main(int argc, char** argv) {
  rotulix::platform::ApplyLanguage(rotulix::platform::Language::Portuguese, ROTULIX_TEST_LOCALEDIR);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
