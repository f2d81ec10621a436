#pragma once

namespace platform {

// A window behind a modal window takes no input: Qt drops its mouse and keys, and this makes
// the accessibility interface (screen readers, automation) refuse it too. Every widget's
// interface is wrapped: while its window is blocked by a modal window, its actions, values,
// texts and edits do nothing; reading it stays as it was. Install once, with the application.
void guardAccessibleInput();

} // namespace platform
