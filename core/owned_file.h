// A file that HOLVA has open. It is closed when it goes out of scope (a run
// that ends from deep inside an operation unwinds through here), and the
// file open before is closed when another is opened in its place.
#pragma once

#include <string>

#include "core/call_site.h"
#include "platform/platform.h"

namespace holva {

// Whether a symbolic link in a file's place is opened as the file it names.
// The host's mail never is: its directory is the host's, which others may
// write, and a link there would take the network's mail to another file.
enum class Links { kFollow, kRefuse };

class OwnedFile {
 public:
  OwnedFile() = default;
  OwnedFile(const OwnedFile&) = delete;
  OwnedFile& operator=(const OwnedFile&) = delete;
  ~OwnedFile() { CloseQuietly(); }

  // Returns the DOS error, none when the file is open.
  platform::DosError Open(const std::string& path, platform::OpenMode mode,
                          Links links = Links::kFollow);
  bool IsOpen() const { return file_.IsOpen(); }
  // The name the file was found or created under.
  const std::string& path() const { return file_.path; }
  platform::FileHandle& handle() { return file_; }

  // A file that is not open, or a close that fails, is a fatal stop.
  void Close(CallSite where = CallSite::Current());
  // Closes a file that is given up, ignoring errors: used where the run
  // ends anyway or the file is to be deleted.
  void CloseQuietly();

 private:
  platform::FileHandle file_;
};

// A name that is there but is no regular file (a FIFO, a device, a socket)
// is not a missing file, whatever a missing one would mean: an open that
// failed on one is the fatal stop, whose line says what the name is.
void StopIfNotRegularFile(platform::DosError openError, const std::string& path,
                          CallSite where = CallSite::Current());

}  // namespace holva
