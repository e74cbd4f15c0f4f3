#include "private_file.h"

#include "disk_sync.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <string>
#include <vector>
#include <windows.h>
#endif

namespace pdv::platform {

namespace {

#ifdef Q_OS_WIN

// Qt's file permissions on Windows only set the read-only flag, and a new file takes the
// access list of its folder: the key would be as readable as the folder it lies in.
bool writeNewPrivateFile(const QString &path, const QByteArray &bytes)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<std::byte> user(size);
    const bool knowsUser = GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    if (!knowsUser)
        return false;
    const PSID userSid = reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid;

    const DWORD aclSize =
        static_cast<DWORD>(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE)) + GetLengthSid(userSid);
    std::vector<std::byte> aclBuffer(aclSize);
    const auto acl = reinterpret_cast<PACL>(aclBuffer.data());
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeAcl(acl, aclSize, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, userSid) ||
        !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) ||
        !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return false;
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), &descriptor, FALSE};

    const std::wstring name = path.toStdWString();
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const auto length = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    const bool complete = WriteFile(file, bytes.constData(), length, &written, nullptr) &&
                          written == length && FlushFileBuffers(file);
    CloseHandle(file);
    return complete;
}

// Windows has no folder to sync: the rename itself is asked to reach the disk before it returns.
bool renameOver(const QString &from, const QString &to)
{
    const std::wstring source = from.toStdWString();
    const std::wstring target = to.toStdWString();
    return MoveFileExW(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

#else

bool writeNewPrivateFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           file.write(bytes) == bytes.size() && syncFile(file);
}

bool renameOver(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), error);
    return !error;
}

#endif

} // namespace

bool replacePrivateFile(const QString &path, const QByteArray &bytes)
{
    const QString aside = path + QStringLiteral(".new");
    // A file left aside by a crash is made again: one that is there already keeps whoever
    // made it and its permissions.
    QFile::remove(aside);
    if (!writeNewPrivateFile(aside, bytes) || !renameOver(aside, path)) {
        QFile::remove(aside);
        return false;
    }
    return syncDirectory(QFileInfo(path).absolutePath());
}

} // namespace pdv::platform
