#pragma once

#include <string>

class QWidget;

namespace pelorin {

// The report of an error that ends the program: on standard error first, so
// it is there even where nobody can answer a message box, then in a box.
void reportFatalError(const std::string& report);

// A warning that lets the program go on: on standard error, and in a box
// over `window` that waits for nothing.
void reportWarning(const std::string& report, QWidget* window);

// A problem with something the user asked for (a file that could not be
// written): on standard error, and in a box over `window` that waits for
// nothing. The report says what went wrong and names the file.
void reportProblem(const std::string& report, QWidget* window);

}  // namespace pelorin
