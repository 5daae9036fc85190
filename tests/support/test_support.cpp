/*
 * Redirects engine output to a string while an object lives.
 */
#include "support/test_support.h"

#include "platform/platform.h"

OutputCapture::OutputCapture() : previous(outputCapture) { outputCapture = &text; }
// Nested captures must end in reverse order.
OutputCapture::~OutputCapture() { outputCapture = previous; }
