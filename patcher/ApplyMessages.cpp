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
const char ApplyMessages::kWindowChecksum[] =
    "Le patch %s n'est pas pr\xE9vu pour cette ROM ou il est endommag\xE9 : le contr\xF4le Adler-32 du "
    "r\xE9sultat ne correspond pas. Rien n'a \xE9t\xE9 \xE9""crit.";
const char ApplyMessages::kAlreadyPatched[] = "La ROM est d\xE9j\xE0 patch\xE9""e par %s : rien n'a \xE9t\xE9 \xE9""crit.";
const char ApplyMessages::kRomUnreadable[] = "La ROM n'a pas pu \xEAtre lue : rien n'a \xE9t\xE9 \xE9""crit.";
const char ApplyMessages::kChainStep[] = "Patch %d sur %d : ";
const char ApplyMessages::kConfirmChain[] = "Appliquer ces %d patchs dans cet ordre ?\r\n";
const char ApplyMessages::kChainLine[] = "\r\n%d. %s";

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
    case ApplyStatus::OutOfMemory: {
        // Memory may run out before any patch was read: the format is then the path's.
        const PatchFormat format =
            outcome.format != PatchFormat::Unknown ? outcome.format : PatchFormatOfPath(pszPatchPath);
        text.Format(kNoMemory, PatchFormatName(format), pszPatchPath);
        break;
    }
    case ApplyStatus::WriteFailed:
        text.Format(kWriteError, pszOutputPath);
        break;
    case ApplyStatus::RomUnreadable:
        text = kRomUnreadable;
        break;
    case ApplyStatus::AlreadyPatched:
        text.Format(kAlreadyPatched, pszPatchPath);
        break;
    case ApplyStatus::WindowChecksum:
        text.Format(kWindowChecksum, pszPatchPath);
        break;
    }
    return text;
}

CString ApplyMessages::ForChain(const ApplyOutcome& outcome, const std::vector<CString>& patchPaths,
                                const char* pszOutputPath) {
    const int nSteps = static_cast<int>(patchPaths.size());
    if (outcome.step < 1 || outcome.step > nSteps)
        return For(outcome, nSteps > 0 ? patchPaths.front().c_str() : "", pszOutputPath);
    const CString text = For(outcome, patchPaths[static_cast<size_t>(outcome.step - 1)], pszOutputPath);
    // A patch alone is told as it always was, without a step.
    if (text.IsEmpty() || nSteps == 1) return text;
    CString prefix;
    prefix.Format(kChainStep, outcome.step, nSteps);
    return prefix + text;
}

CString ApplyMessages::ChainConfirmation(const std::vector<CString>& listedNames) {
    CString text;
    text.Format(kConfirmChain, static_cast<int>(listedNames.size()));
    int nPlace = 0;
    for (const CString& name : listedNames) {
        CString line;
        line.Format(kChainLine, ++nPlace, name.c_str());
        text += line;
    }
    return text;
}
