#pragma once

namespace data {

// The engine reads file names in the character set of the C locale's LC_CTYPE, while Qt
// hands every name over in UTF-8. Where LANG names a locale that is not installed, that
// set is ASCII and a folder such as "más" cannot be opened: switch LC_CTYPE to a UTF-8
// locale first. Called by the wrapper before its first engine call; safe to call again.
void ensureUtf8FileNames();

} // namespace data
