/*
 * Turns an errno value into a short French phrase through one switch; errno itself is not read
 * here, so the caller hands over the number before another call can overwrite it.
 */
#include "SystemError.h"

#include <cerrno>

QString SystemErrorText(int error)
{
    switch (error) {
    // No errno value: writeAll passes 0 when write() returns 0 with bytes still to go.
    case 0: return QStringLiteral("écriture incomplète");
    case ENOSPC: return QStringLiteral("plus de place sur le disque");
    case EDQUOT: return QStringLiteral("quota de disque dépassé");
    case EFBIG: return QStringLiteral("fichier trop volumineux");
    case EIO: return QStringLiteral("erreur d'entrée-sortie");
    case EROFS: return QStringLiteral("le disque n'est accessible qu'en lecture");
    case EACCES:
    case EPERM: return QStringLiteral("accès refusé");
    case ENOENT: return QStringLiteral("fichier ou dossier introuvable");
    case ENOTDIR: return QStringLiteral("un élément du chemin n'est pas un dossier");
    // WriteWholeFile also passes this one itself, when stat finds a folder at the target and no
    // call has failed.
    case EISDIR: return QStringLiteral("c'est un dossier");
    case ENAMETOOLONG: return QStringLiteral("nom de fichier trop long");
    case EEXIST: return QStringLiteral("un fichier de ce nom existe déjà");
    case ENOTEMPTY: return QStringLiteral("le dossier n'est pas vide");
    case EXDEV: return QStringLiteral("les deux fichiers ne sont pas sur le même disque");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("fichier en cours d'utilisation");
    case ELOOP: return QStringLiteral("trop de liens symboliques");
    case EMFILE:
    case ENFILE: return QStringLiteral("trop de fichiers ouverts");
    case ENOMEM: return QStringLiteral("mémoire insuffisante");
    case EINVAL: return QStringLiteral("opération refusée par le système de fichiers");
    // On Linux ENOTSUP is this same number, as EWOULDBLOCK is EAGAIN's: a case for either would be
    // a duplicate label and not compile.
    case EOPNOTSUPP: return QStringLiteral("opération que ce disque ne permet pas");
    case ENODEV:
    case ENXIO: return QStringLiteral("périphérique absent");
    case EAGAIN: return QStringLiteral("ressource momentanément indisponible");
    case EMLINK: return QStringLiteral("trop de liens vers le fichier");
    case ESTALE: return QStringLiteral("fichier réseau devenu inaccessible");
    // The number stays in the text so that the cause can still be looked up: 32 ends in "n° 32".
    default: return QStringLiteral("erreur du système n° %1").arg(error);
    }
}
