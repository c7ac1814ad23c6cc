/*
 * Supplies the callbacks that open a decryptor for an encrypted file and make an encryptor for
 * output, so their callers need not name the concrete classes.
 */
#include "pdf/core/PDDictionary.h"
#include "pdf/security/SecurityHandler.h"

namespace rotulix::pdf {

TgtPDSecurityHandlers StandardSecurityHandlers() {
  TgtPDSecurityHandlers handlers;
  handlers.OpenDecryptor = [](const TgtPDBaseObject* encrypt, const TgtPDDictionary& trailer,
                              TgtEncryptionSettings& read) -> std::unique_ptr<TgtPDSecurityHook> {
    const auto* dict = As<TgtPDDictionary>(encrypt);
    // This call must not return for a non-dictionary, since dict is dereferenced next.
    if (!dict) RefuseEncryptEntry(encrypt);
    // Fills the caller's settings as well as feeding the decryptor.
    read = ReadEncryptionSettings(*dict, trailer);
    return std::make_unique<TgtPDStandardDecryptor>(read);
  };
  handlers.MakeEncryptor = [](const TgtEncryptionSettings& output,
                              const std::string& fileID) -> std::unique_ptr<TgtPDEncryptionHook> {
    return std::make_unique<TgtPDStandardEncryptor>(output, fileID);
  };
  return handlers;
}

}  // namespace rotulix::pdf
