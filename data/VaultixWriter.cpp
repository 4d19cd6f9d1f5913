/*
 * Collects archive members in memory and packs them into one file. Adding checks the name and the
 * running total, then records the member; of a file on disk only the path and length are kept, and
 * its content is read when Write runs. Write lays out the whole directory first, since it precedes
 * the data, and then puts header, directory and data into a temporary file that takes the target's
 * name at the end. It changes no member, so it can be called again.
 */
#include "data/VaultixWriter.h"

#include <cstring>
#include <limits>
#include <memory>

#include "data/Vaultix.h"
#include "platform/AsciiCase.h"
#include "platform/ByteSpan.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

constexpr int kMaxFolderDepth = 64;  // also stops a loop of folder links

}  // namespace

bool CVaultixWriter::CheckName(std::string_view name, uint64_t size, std::string* error) const {
  // The + 1 counts a closing zero against the limit, which is also why a zero inside the name is
  // refused.
  if (name.empty() || name.size() + 1 > kVaultixMaxNameLength || name.find('\0') != std::string_view::npos) {
    SetError(error, "bad member name '" + std::string(name) + "' (1 to 255 characters)");
    return false;
  }
  // The set holds upper-cased names, so "a.txt" is refused once "A.TXT" is in.
  if (upperNames_.count(platform::UpperAscii(name))) {
    SetError(error, "member '" + std::string(name) + "' given twice");
    return false;
  }
  // The size is tested alone first, so the 64-bit sum cannot wrap. With 4294967290 bytes already
  // taken, 5 more pass and 6 are refused.
  if (size > std::numeric_limits<uint32_t>::max() || totalSize_ + size > std::numeric_limits<uint32_t>::max()) {
    SetError(error, "member '" + std::string(name) + "' does not fit: an archive holds at most 4 GiB of data");
    return false;
  }
  return true;
}

bool CVaultixWriter::AddFile(std::string_view name, const std::filesystem::path& source, std::string* error) {
  platform::File f;
  if (!f.Open(source, platform::FileMode::Read)) {
    SetError(error, "cannot open " + source.string() + ": " + platform::FileErrorText(f.LastError()));
    return false;
  }
  int64_t length = f.Length();
  if (length < 0) {
    SetError(error, "cannot read the size of " + source.string());
    return false;
  }
  // Must come before the length is narrowed to 32 bits below; past this check the cast loses
  // nothing.
  if (!CheckName(name, static_cast<uint64_t>(length), error)) return false;
  members_.push_back({std::string(name), source, {}, static_cast<uint32_t>(length)});
  upperNames_.insert(platform::UpperAscii(name));
  totalSize_ += static_cast<uint64_t>(length);
  return true;
}

bool CVaultixWriter::AddBytes(std::string_view name, std::vector<uint8_t> bytes, std::string* error) {
  if (!CheckName(name, bytes.size(), error)) return false;
  // Read before the vector is moved into the member, which leaves it without its content.
  uint32_t size = static_cast<uint32_t>(bytes.size());
  members_.push_back({std::string(name), {}, std::move(bytes), size});
  upperNames_.insert(platform::UpperAscii(name));
  totalSize_ += size;
  return true;
}

bool CVaultixWriter::AddFolder(const std::filesystem::path& dir, std::string* error) {
  if (!platform::DirectoryExists(dir)) {
    SetError(error, "no folder " + dir.string());
    return false;
  }
  return AddFolderPart(dir, "", 0, error);
}

// Walks depth first and carries the archive path so far in `prefix`, which is empty or ends in a
// backslash: file "b.txt" in folder "a" is added as "a\b.txt". The top folder has depth 0, so
// depth 64 is still read and 65 is refused.
bool CVaultixWriter::AddFolderPart(const std::filesystem::path& dir, const std::string& prefix, int depth,
                                   std::string* error) {
  if (depth > kMaxFolderDepth) {
    SetError(error, "folders nested too deep under " + dir.string());
    return false;
  }
  for (const platform::DirEntry& e : platform::ListDirectory(dir)) {
    std::filesystem::path p = dir / e.name;
    std::string name = prefix + e.name;
    // An entry that is neither a folder nor found by FileExists is passed over without an error.
    if (e.isDirectory) {
      if (!AddFolderPart(p, name + "\\", depth + 1, error)) return false;
    } else if (platform::FileExists(p)) {
      if (!AddFile(name, p, error)) return false;
    }
  }
  return true;
}

bool CVaultixWriter::Write(const std::filesystem::path& archive, std::string* error) const {
  // The directory is built by the reader's own entry list, so both sides
  // agree on name lengths, the data start and the size sum.
  CVaultix dir(kVaultixVersion);
  // Each member starts where the one before it ends: sizes 100, 50 and 7 get offsets 0, 100 and
  // 150. CheckName keeps the total within 32 bits, so the sum cannot wrap.
  uint32_t offset = 0;
  for (const Member& m : members_) {
    if (dir.AddEntry(m.name, m.size, 0, m.size, 0, offset) != kVaultixOk) {
      SetError(error, "directory too large at member '" + m.name + "'");
      return false;
    }
    offset += m.size;
  }

  std::filesystem::path tmp = archive;
  tmp += ".tmp";
  platform::File out;
  if (!out.Open(tmp, platform::FileMode::Create)) {
    SetError(error, "cannot create " + tmp.string() + ": " + platform::FileErrorText(out.LastError()));
    return false;
  }
  // Closes before removing, as Windows may refuse to delete an open file. The error code keeps a
  // failed removal from throwing, and the false result lets callers return it directly.
  auto fail = [&](std::string text) {
    out.Close();
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    SetError(error, std::move(text));
    return false;
  };

  const VaultixHeader& h = dir.Header();
  // Zeroed, so header bytes that neither the banner nor the three fields cover are written as
  // zero.
  uint8_t head[kVaultixHeaderSize] = {};
  std::memcpy(head, kVaultixBanner, sizeof kVaultixBanner);
  platform::ByteWriter w(head, sizeof head);
  w.U32At(16, h.memberCount);
  w.U32At(20, h.sizeSum);
  w.U32At(24, h.dataStart);
  if (out.Write(head, sizeof head) != static_cast<int64_t>(sizeof head)) return fail("cannot write " + tmp.string());
  for (const VaultixEntry* e = dir.FirstEntry(); e; e = e->next)
    if (!Vaultix_WriteEntry(out, *e)) return fail("cannot write " + tmp.string());

  std::vector<uint8_t> buffer(256 * 1024);
  for (const Member& m : members_) {
    if (m.source.empty()) {
      if (out.Write(m.bytes.data(), m.bytes.size()) != static_cast<int64_t>(m.bytes.size()))
        return fail("cannot write " + tmp.string());
      continue;
    }
    platform::File in;
    if (!in.Open(m.source, platform::FileMode::Read)) return fail("cannot open " + m.source.string());
    // The directory already states this size, so exactly that many bytes must follow or later
    // members would shift. A 600 KiB file takes reads of 256, 256 and 88 KiB; shorter reads are
    // fine, since only what arrived is subtracted.
    uint64_t left = m.size;
    while (left > 0) {
      size_t want = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
      int64_t got = in.Read(buffer.data(), want);
      if (got <= 0) return fail(m.source.string() + " changed while being packed");
      if (out.Write(buffer.data(), static_cast<size_t>(got)) != got) return fail("cannot write " + tmp.string());
      left -= static_cast<uint64_t>(got);
    }
    // The loop catches a file that shrank; this catches one that grew, whose first bytes alone
    // were copied.
    if (in.Length() != static_cast<int64_t>(m.size)) return fail(m.source.string() + " changed while being packed");
  }
  out.Close();
  std::error_code ec;
  // Replaces an archive already there. The output is closed first because Windows may refuse to
  // rename an open file.
  std::filesystem::rename(tmp, archive, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    SetError(error, "cannot write " + archive.string());
    return false;
  }
  return true;
}
