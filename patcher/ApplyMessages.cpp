#include "patcher/ApplyMessages.h"

const char ApplyMessages::kParseError[] = "Erreur sur le parse du fichier %s. Fichier incorrect?";
const char ApplyMessages::kPatchDamaged[] =
    "Le fichier %s est endommag\xE9 : son CRC32 ne correspond pas \xE0 son contenu.";
const char ApplyMessages::kWrongSource[] =
    "Le patch %s n'est pas pr\xE9vu pour cette ROM : CRC32 attendu %08X (%u octets), "
    "celui de la ROM est %08X (%u octets).";
const char ApplyMessages::kWrongResult[] =
    "Le r\xE9sultat du patch %s ne correspond pas au CRC32 attendu (%08X au lieu de %08X) : "
    "rien n'a \xE9t\xE9 \xE9""crit.";
const char ApplyMessages::kNoMemory[] = "M\xE9moire insuffisante pour appliquer le fichier %s %s.";
const char ApplyMessages::kWriteError[] = "Impossible d'\xE9""crire le fichier de sortie %s.";

CString ApplyMessages::For(const ApplyOutcome& outcome, const char* pszPatchPath, const char* pszOutputPath) {
    CString text;
    switch (outcome.status) {
    case ApplyStatus::Written:
    case ApplyStatus::PatchNotFound:
        break;
    // No reader knows the file: as for any file that is not a patch of its kind.
    case ApplyStatus::UnknownFormat:
    case ApplyStatus::ParseError:
        text.Format(kParseError, pszPatchPath);
        break;
    case ApplyStatus::PatchDamaged:
        text.Format(kPatchDamaged, pszPatchPath);
        break;
    case ApplyStatus::WrongSource:
        text.Format(kWrongSource, pszPatchPath, unsigned(outcome.expectedCrc), unsigned(outcome.expectedSize),
                    unsigned(outcome.actualCrc), unsigned(outcome.actualSize));
        break;
    case ApplyStatus::WrongResult:
        text.Format(kWrongResult, pszPatchPath, unsigned(outcome.actualCrc), unsigned(outcome.expectedCrc));
        break;
    case ApplyStatus::OutOfMemory:
        text.Format(kNoMemory, PatchFormatName(outcome.format), pszPatchPath);
        break;
    case ApplyStatus::WriteFailed:
        text.Format(kWriteError, pszOutputPath);
        break;
    }
    return text;
}
