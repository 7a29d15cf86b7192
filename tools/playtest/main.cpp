/*
 * Feeds each line of standard input to one driver and prints its answer, until the input ends.
 */
#include <iostream>

#include "playtest/protocol.h"

int main(int argc, char** argv) {
    return orbit::run_program(orbit::Program::playtest, argc, argv,
                              [](const orbit::Options& options) {
                                  orbit::Driver driver(options);
                                  for (std::string line; std::getline(std::cin, line);) {
                                      // std::endl flushes, so a caller on a pipe gets each answer
                                      // before sending more.
                                      std::cout << orbit::answer_command(driver, line) << std::endl;
                                  }
                                  return 0;
                              });
}
