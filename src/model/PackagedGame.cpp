// The packaged game file: base64 text of the game's XML encrypted with a pass phrase in Crypto++'s legacy
// pass-phrase format (DES_EDE2 in CBC mode, key and IV mashed from the pass phrase and a salt with SHA-1,
// a key check block before the data). Crypto++ 8 names that format LegacyEncryptor / LegacyDecryptor; its
// DefaultEncryptor is another cipher.
#include "model/PackagedGame.h"

#include <cerrno>
#include <cstring>

#include <crypto++/base64.h>
#include <crypto++/default.h>
#include <crypto++/filters.h>

#include "platform/Files.h"

namespace {

// Salt (8 bytes) and the encrypted key check (8 bytes) come before any data.
constexpr size_t kHeaderSize = 16;

} // namespace

PackagedGame ReadPackagedGame(const std::string& path, const std::string& passphrase) {
    PackagedGame result;
    std::string base64;
    int error = 0;
    if (!ReadRegularFile(path, &base64, &error)) {
        if (error == ENOENT) {
            result.status = PackagedGame::Missing;
            result.reason = "le fichier n'existe pas";
        } else {
            result.status = PackagedGame::Undecryptable;
            result.readError = error;
            result.reason = error == EINVAL
                                ? std::string("ce n'est pas un fichier ordinaire (un tube nommé, un "
                                              "périphérique) : il n'est pas lu")
                                : std::string("le fichier ne peut pas être lu (") + std::strerror(error) + ")";
        }
        return result;
    }

    result.status = PackagedGame::Undecryptable;
    // Characters outside the base64 alphabet (line breaks of any length, a final newline) are skipped.
    std::string encrypted;
    CryptoPP::StringSource(base64, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(encrypted)));
    base64.clear();
    base64.shrink_to_fit();
    if (encrypted.size() < kHeaderSize) {
        result.reason = "il est trop court pour contenir un jeu chiffré (" + std::to_string(encrypted.size()) +
                        " octets après décodage du base64)";
        return result;
    }

    // Decrypted into a local buffer: a decryption that fails part-way has already produced bytes, and they
    // must never pass for a game.
    std::string text;
    try {
        CryptoPP::StringSource(reinterpret_cast<const CryptoPP::byte*>(encrypted.data()), encrypted.size(), true,
                               new CryptoPP::LegacyDecryptor(reinterpret_cast<const CryptoPP::byte*>(passphrase.data()),
                                                             passphrase.size(), new CryptoPP::StringSink(text), true));
    } catch (const CryptoPP::KeyBadErr&) {
        result.reason = "la clé de contrôle ne correspond pas : la phrase de passe n'est pas celle avec laquelle "
                        "le jeu a été empaqueté, ou le début du fichier est abîmé";
        return result;
    } catch (const CryptoPP::InvalidCiphertext&) {
        result.reason = "le fichier est tronqué ou abîmé (la fin des données chiffrées est invalide)";
        return result;
    } catch (const CryptoPP::Exception& e) {
        result.reason = std::string("erreur de déchiffrement (") + e.what() + ")";
        return result;
    }
    result.status = PackagedGame::Ok;
    result.text = std::move(text);
    return result;
}

std::string PackGameText(const std::string& text, const std::string& passphrase, int lineLength) {
    std::string packed;
    CryptoPP::StringSource(
        text, true,
        new CryptoPP::LegacyEncryptor(reinterpret_cast<const CryptoPP::byte*>(passphrase.data()), passphrase.size(),
                                      new CryptoPP::Base64Encoder(new CryptoPP::StringSink(packed), lineLength > 0,
                                                                  lineLength > 0 ? lineLength : 72)));
    return packed;
}
