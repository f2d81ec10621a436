#pragma once

#include <QString>

// Shared helpers for the test executables: keep this small.
namespace testsupport {

// A fresh temporary folder, removed when the test process ends.
QString tempDir();

} // namespace testsupport
