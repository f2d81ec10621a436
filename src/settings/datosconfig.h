#pragma once

#include <QString>
#include <optional>

class Tdm;

// The values of the settings row (CONFIG, ID 1) that the configuration window edits, with
// the passwords in the clear. Empty text stands for NULL.
struct DatosConfig {
    QString EmailOrigen;
    QString EmailSmtp;
    int EmailPuerto = 0;
    QString EmailUsuario;
    QString EmailPwd;
    QString SmsUsu;
    QString SmsPwd;
    // Stored passwords that cannot be turned back: written back as they are, unless empty.
    QString EmailPwdIlegible;
    QString SmsPwdIlegible;
    // Why a stored password cannot be read (Spanish); empty when both could.
    QString MotivoIlegible;
    int RecordatorioDias = 0;           // 0 .. 30; NULL reads as 0
    bool RecordatorioCambioDia = false; // NULL reads as false
    // Sync with an address-book server; no address: not set up.
    QString SyncUrl;
    QString SyncUsuario;
    QString SyncPwd;      // in the keyring; in SYNCPWD, protected, where no keyring answers
    int SyncMinutos = 15; // 0: only by hand; NULL reads as 15
    QString SyncLibreta;  // the address book chosen among the server's
    QString SyncHuella;   // the certificate the user trusted for this server
    // Set by GuardarConfig when no keyring took the password.
    bool SyncPwdSinLlavero = false;
};

// Reads row 1 through the data module's IbdConfig; the passwords are turned back from their
// protected form (a value stored in the clear by an earlier version is taken as it is). Nothing
// when the row does not exist.
std::optional<DatosConfig> LeerConfig(Tdm& modulo);
// Writes row 1 through the data module's IbdConfig (appending it when missing) and posts it; the
// passwords go in protected form, an unreadable one kept as it was stored. The post is not
// committed here.
void GuardarConfig(Tdm& modulo, DatosConfig& datos);
