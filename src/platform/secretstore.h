#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// A stored secret that cannot be read back: damaged, changed, or protected with another key.
class SecretError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Passwords at rest: authenticated encryption (XSalsa20-Poly1305) with a random nonce per value,
// stored as "$mr1$" + base64(nonce + ciphertext). The key is 32 random bytes in a file only its
// user can read, made on first use.
//
// Empty text stays empty. Throws SecretError when the key file cannot be made or read, or is
// readable by other users.
QString protectSecret(const QString& clear);
// True for a value in protected form; anything else is a value stored in the clear.
bool isProtected(const QString& stored);
// The clear text of a protected value; a value in the clear comes back as it is. Throws
// SecretError when a protected value does not decrypt.
QString unprotectSecret(const QString& stored);
// The longest protected form of a clear text of that many characters.
int protectedLength(int clearLength);

// The key file: GenericConfigLocation/Memorelia/secret.key unless set (tests).
QString secretKeyFile();
void setSecretKeyFile(const QString& path);

} // namespace platform
