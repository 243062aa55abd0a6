#include "hosttest/fbb_host.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "drill/exercise/operator.h"

extern char** environ;

namespace holva::hosttest {

namespace fs = std::filesystem;

namespace {

// The stream is a temporary that closes at the end of its statement, so a script is completely
// written before it becomes executable.
void WriteText(const fs::path& path, const std::string& text, bool executable = false) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  if (executable) chmod(path.c_str(), 0755);
}

// The port stays zero in the bind call, which lets the kernel choose a free one; getsockname reads
// the choice back. The probe is closed before returning so that the host can bind the same number.
int FreeLoopbackPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool bound = probe >= 0 &&
                     bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  if (probe >= 0) close(probe);
  if (!bound) throw std::runtime_error("no free loopback port");
  return ntohs(address.sin_port);
}

bool CanConnect(int port) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(probe);
  return connected;
}

// Waits for the command to end. The result is a wait status, so comparing it with 0 tests for a
// clean exit, but another value is not the exit code itself.
int Run(const std::string& command) { return std::system(command.c_str()); }

// The host lower-cases the file that a forward block writes to: the trees'
// paths are lower case throughout.
fs::path LowerCaseTemporaryDirectory() {
  static int made = 0;
  for (;;) {
    fs::path path = fs::temp_directory_path() /
                    ("holva-fbb-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    if (mkdir(path.c_str(), 0700) == 0) return path;
    if (errno != EEXIST) throw std::runtime_error("no temporary directory");
  }
}

// The same seed gives the same text on each run. The alphabet has 71 characters: seed 1 starts at
// 7919 % 71 = 38, an "m", and as 104729 % 71 = 4 each further character lies four places on, so
// "q" follows. The arithmetic is unsigned and wraps instead of overflowing.
std::string PrintableSecret(unsigned seed, int length) {
  // No character that the host's shell would read: the answers are typed.
  static const std::string kSafe =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-=@%,.:/";
  std::string text;
  for (int i = 0; i < length; ++i) text += kSafe[(seed * 7919u + i * 104729u) % kSafe.size()];
  return text;
}

// /bin/sh running `script` in a session of its own, its standard input
// `input`; 0 when it cannot be started.
pid_t SpawnInSessionOfItsOwn(std::string script, int input) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, input, STDIN_FILENO);
  // Nothing of the test's output: ctest waits until every writer is gone.
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  char shell[] = "sh", option[] = "-c";
  char* arguments[] = {shell, option, script.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", &files, &attributes, arguments, environ) != 0) pid = 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

}  // namespace

bool WaitFor(const std::function<bool()>& done, int timeoutMilliseconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  // One last look after the deadline: a condition that came true during the final sleep still
  // counts, and a timeout of zero still checks once.
  return done();
}

FbbHost::FbbHost(const std::string& callsign, const std::string& holvaExecutable,
                 const std::vector<std::string>& neighbourEntries)
    : callsign_(callsign), port_(FreeLoopbackPort()) {
  root_ = LowerCaseTemporaryDirectory();
  LayOutHostTree();
  LayOutHolva(holvaExecutable, neighbourEntries);
  WriteScripts();
  StartGuard();
  WriteRestartScript();
  StartWith(root_ / "holva/host/INIT.SRV", root_ / "answers");
}

FbbHost::FbbHost(const std::string& callsign, const FreshTree& tree)
    : callsign_(callsign), port_(FreeLoopbackPort()) {
  root_ = LowerCaseTemporaryDirectory();
  LayOutHostTree(tree.telnetForwardPeriod);
  const std::string r = root_.string();
  std::string config = HostConfiguration("normal");
  for (const std::string& line :
       {r + "/data-normal/\n", "pg = " + r + "/holva\n", "sdir = " + r + "/holva\n",
        std::string("server = HOLVA holva Rescue network server\n")}) {
    config.erase(config.find(line), line.size());
  }
  if (tree.sysopRightsForAll) config += "security = 12 127 1023\n";
  WriteText(root_ / "conf/fbb.conf", config + "pg = " + r + "/pg\nsdir = " + r + "/server\n");
  fs::create_directories(root_ / "pg");
  fs::create_directories(root_ / "server");
  fs::remove_all(root_ / "data-rescue");
  WriteScripts();
  StartGuard();
  StartWith(root_ / "conf/fbb.conf", root_ / "answers");
}

// Both files are read by start-host at each start, so a change leaves a running host alone and
// takes effect at the next Start or restart.
void FbbHost::StartWith(const fs::path& configuration, const fs::path& input) {
  WriteText(root_ / "start.conf", configuration.string());
  WriteText(root_ / "start.input", input.string());
}

FbbHost::~FbbHost() {
  Stop();
  EndGuard();
  if (!std::getenv("HOLVA_KEEP_HOST_TREE")) fs::remove_all(root_);
}

// A test killed with its ctest (by any signal, SIGKILL included) never
// reaches the destructor, and the host runs in a session of its own, out
// of reach of a kill of the test's process group. So a guard, in a session
// of its own too, waits on a connection whose other end only this process
// holds (it is closed at every exec, so no host or tool started from here
// holds it); the kernel closes it when the process ends, however it ends.
// Unless the destructor said first that it stopped the host, the guard
// then bars any later start (a restart that HOLVA's restart command has
// begun) and stops the host by its PID, once more after the restart's
// start would have written its PID.
void FbbHost::StartGuard() {
  // A socket pair rather than a pipe: what the destructor says to a guard
  // that is gone raises no SIGPIPE.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    throw std::runtime_error("no socket for the host's guard");
  const std::string r = root_.string();
  guard_ = SpawnInSessionOfItsOwn("read -r said; [ \"$said\" = stopped ] && exit 0; : > '" + r +
                                      "/no-more-starts'; '" + r + "/stop-host'; sleep 1; exec '" +
                                      r + "/stop-host'",
                                  ends[0]);
  close(ends[0]);
  if (guard_ <= 0) {
    close(ends[1]);
    throw std::runtime_error("the host's guard does not start");
  }
  guardSocket_ = ends[1];
}

// The host is stopped: the guard ends.
void FbbHost::EndGuard() {
  if (guardSocket_ < 0) return;
  static constexpr char kStopped[] = "stopped\n";
  // Unsaid, the guard stops a host that is stopped already: no harm.
  static_cast<void>(send(guardSocket_, kStopped, sizeof kStopped - 1, MSG_NOSIGNAL));
  close(guardSocket_);
  waitpid(guard_, nullptr, 0);
  guardSocket_ = -1;
}

void FbbHost::LayOutHostTree(const std::string& telnetForwardPeriod) {
  // The copy has to come first: with these options an existing file is an error, and the files
  // written below replace their copied namesakes.
  fs::copy("/etc/ax25/fbb", root_ / "conf", fs::copy_options::recursive);
  WriteText(root_ / "conf/port.sys",
            "#Ports TNCs\n 1 1\n#Com Interface Address Baud\n 1 9 127.0.0.1 " +
                std::to_string(port_) +
                "\n#TNC NbCh Com MultCh Pacln Maxfr NbFwd MxBloc M/P-Fwd Mode Freq\n"
                " 0 0 0 0 0 0 0 0 00/01 ---- File-fwd.\n"
                " 1 4 1 0 250 2 2 10 " +
                telnetForwardPeriod + " TUY Telnet\n");
  WriteText(root_ / "conf/passwd.sys", "127.0.0.1 +\n");
  WriteText(root_ / "conf/reject.sys", "");  // Debian's rule would hold local bulletins
  for (const char* tree : {"mail", "binmail"}) {
    for (int i = 0; i < 10; ++i)
      fs::create_directories(root_ / tree / ("mail" + std::to_string(i)));
  }
  for (const char* dir : {"data-normal/wp", "data-normal/sat", "data-rescue/wp", "data-rescue/sat",
                          "fbbdos/yapp", "docs", "filter", "tool"}) {
    fs::create_directories(root_ / dir);
  }
  std::string answers;
  // The shell opens this file afresh at each start, so a restarted host reads the answers from the
  // top again.
  for (int i = 0; i < 5000; ++i) answers += "Y\n";
  WriteText(root_ / "answers", answers);
}

// `mode` changes the heading and the two data directory lines, nothing else. The FreshTree
// constructor removes lines by their exact text, so a change of wording here must be made there
// too.
std::string FbbHost::HostConfiguration(const std::string& mode) const {
  const std::string r = root_.string();
  return "# " + mode +
         " settings of the host, read through FBBCONF\n"
         "version = FBB7.0.11\ncallsign = " +
         callsign_ +
         ".FIN.EU\nssid = 0\nqraloc = KP20LE\n"
         "# the fifth line without \"=\": the host passes over it, HOLVA reads it\n" +
         r + "/data-" + mode +
         "/\n"
         "city = Helsinki\nname = Sysop\nsysop = OH2SYS\n"
         "data = " +
         r + "/data-" + mode + "\nconfig = " + r +
         "/conf\n"
         "messages = " +
         r + "/mail\ncompressed = " + r +
         "/binmail\n"
         "fbbdos = *,*," +
         r + "/fbbdos,*,*,*,*,*\nyapp = " + r + "/fbbdos/yapp\ndocs = " + r +
         "/docs\n"
         "pg = " +
         r + "/holva\nsdir = " + r + "/holva\nfdir = " + r + "/filter\ntdir = " + r +
         "/tool\n"
         "import = " +
         r +
         "/mail/mail.in\n"
         "server = HOLVA holva Rescue network server\n";
}

void FbbHost::LayOutHolva(const std::string& holvaExecutable,
                          const std::vector<std::string>& neighbourEntries) {
  const fs::path holva = root_ / "holva";
  fs::create_directories(holva / "host");
  fs::copy_file(holvaExecutable, holva / "holva");
  std::string passwords;
  // Line n is made from seed n, three lines of 77 characters and then five of 78, so the eight
  // differ. The ninth line holds 1, and the tests answer challenges from SecretLine(1).
  for (int line = 1; line <= 3; ++line) passwords += PrintableSecret(line, 77) + "\r\n";
  for (int word = 4; word <= 8; ++word) passwords += PrintableSecret(word, 78) + "\r\n";
  WriteText(holva / "SALA.SAN", passwords + "1\r\n");
  // Seven settings known by their position, not by a key, with the neighbours after them. The
  // import path must be the one in HostConfiguration, or the host would not take in what is
  // written there.
  std::string config = callsign_ + "\r\n" + (root_ / "mail/mail.in").string() +
                       "\r\nSALA.SAN\r\nOH2SYS\r\nhost/\r\nHOLVA.MOD\r\nHOLVA.LOG\r\n";
  for (const std::string& entry : neighbourEntries) config += entry + "\r\n";
  WriteText(holva / "HOLVA.SYS", config);
  WriteText(holva / "host/INIT.SRV", HostConfiguration("normal"));
  WriteText(holva / "host/INIT.RAV", HostConfiguration("rescue"));
}

void FbbHost::WriteScripts() {
  const std::string r = root_.string();
  // The configuration and what the host reads on its standard input are
  // named in start.conf and start.input. The guard bars a start once the
  // test process is gone.
  WriteText(root_ / "start-host",
            "#!/bin/sh\ncd '" + r + "' || exit 1\n[ -e no-more-starts ] && exit 1\n" +
                "FBBCONF=\"$(cat start.conf)\" setsid " + kHostDaemon +
                " -n < \"$(cat start.input)\" >> '" + r + "/xfbbd.log' 2>&1 &\n" + "echo $! > '" +
                r + "/xfbbd.pid'\n",
            true);
  // The host is gone when none of its threads runs: its main thread can
  // end (and show as a zombie) while another runs on, and one left running
  // without its tree writes its log without end.
  WriteText(root_ / "stop-host",
            "#!/bin/sh\npid=$(cat '" + r +
                "/xfbbd.pid' 2>/dev/null) || exit 0\n"
                "running() {\n"
                "  for task in /proc/$pid/task/*/stat; do\n"
                "    state=$(awk '{print $3}' \"$task\" 2>/dev/null)\n"
                "    if [ -n \"$state\" ] && [ \"$state\" != Z ]; then return 0; fi\n"
                "  done\n"
                "  return 1\n"
                "}\n"
                "kill -TERM \"$pid\" 2>/dev/null\nn=0\n"
                "while running && [ $n -lt 150 ]; do sleep 0.1; n=$((n+1)); done\n"
                "running && kill -KILL \"$pid\" 2>/dev/null\n"
                "while running && [ $n -lt 300 ]; do sleep 0.1; n=$((n+1)); done\n"
                // A stopped host's PID may come to another process: no
                // later stop (the guard's) may take it for the host's.
                "running && exit 1\nrm -f '" +
                r + "/xfbbd.pid'\n",
            true);
}

// The job gets its own session and no share in the caller's input or output, so it neither ends
// with the caller nor holds its pipes open. A line is added to `restarts` only after start-host
// has returned, which lets a test count the restarts.
void FbbHost::WriteRestartScript() {
  const std::string r = root_.string();
  // The restart command of the test build: the host, not the machine. Like
  // systemctl --no-block it returns at once and restarts the host after
  // HOLVA has ended (the host ends only once its PG program or server has).
  WriteText(root_ / "holva/restart-host",
            "#!/bin/sh\nsetsid sh -c \"date +'%T stop' >> '" + r + "/restart-times'; '" + r +
                "/stop-host'; '" + r + "/start-host'; echo restarted >> '" + r +
                "/restarts'; date +'%T started' >> '" + r +
                "/restart-times'\" < /dev/null > /dev/null 2>&1 &\n",
            true);
}

// One direction only, so two stations that answer each other need a call on each. Both files are
// rewritten whole: a second call replaces the first partner.
void FbbHost::ForwardTo(const FbbHost& other) {
  WriteText(root_ / "conf/forward.sys",
            "# Mail for " + other.callsign_ +
                " goes into its host's import file\n"
                "A " +
                other.callsign_ + "\n  P @\n  C " + (other.root_ / "mail/mail.in").string() +
                "\n  B " + other.callsign_ + "\n  F " + other.callsign_ + "\n-----\n");
  std::string partners = "# BBS forward partner list\n01 " + other.callsign_ + "\n";
  // Pads the list to 80 numbered lines, two digits each ("02", then "10"), with the partner alone
  // on 01.
  for (int i = 2; i <= 80; ++i) partners += (i < 10 ? "0" : "") + std::to_string(i) + " \n";
  WriteText(root_ / "conf/bbs.sys", partners);
}

void FbbHost::Start() {
  if (Run("'" + (root_ / "start-host").string() + "'") != 0) throw std::runtime_error("start-host");
  // start-host succeeds as soon as the daemon is in the background, so only an open port shows
  // that the host came up.
  if (!WaitUntilListening(30000)) throw std::runtime_error("the host does not listen");
}

void FbbHost::Stop() { Run("'" + (root_ / "stop-host").string() + "'"); }

bool FbbHost::WaitUntilListening(int timeoutMilliseconds) const {
  return WaitFor([&] { return CanConnect(port_); }, timeoutMilliseconds);
}

// Gives 0 when the file is missing or still empty. During a restart the old number stays until
// start-host writes the new one, so a changed PID does not yet mean a listening host; the tests
// wait for both.
pid_t FbbHost::Pid() const {
  std::ifstream in(root_ / "xfbbd.pid");
  pid_t pid = 0;
  in >> pid;
  return pid;
}

// A missing file reads as empty, which lets tests poll for text in a file that does not exist yet.
std::string FbbHost::Read(const fs::path& path) const {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string FbbHost::PasswordFileLine(int line) const {
  return drill::PasswordFileLine(root_ / "holva", line);
}

std::vector<fs::path> FbbHost::MessagesHolding(const std::string& text) const {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(root_ / "mail")) {
    // The extension test leaves out mail.in, which lies in the same tree, so text still waiting
    // for import does not count as a filed message.
    if (entry.is_regular_file() && entry.path().extension() == ".mes" &&
        Read(entry.path()).find(text) != std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}

std::unique_ptr<TelnetSession> FbbHost::LogIn(const std::string& callsign,
                                              bool* askedToRegister) const {
  if (askedToRegister) *askedToRegister = false;
  auto session = std::make_unique<TelnetSession>(port_);
  if (session->ReadUntil("Callsign :", 60000).empty()) {
    throw std::runtime_error("no login prompt: " + session->unread());
  }
  session->Send(callsign);
  // A first contact asks for the operator's name, city, ZIP code and home BBS.
  const std::vector<std::string> questions = {
      kBbsPrompt, "first name :", "ZIP code   :", "City (without", "HomeBBS    :"};
  // Matched to `questions` by index; the first is empty because the prompt needs no answer.
  const std::string answers[] = {"", "Sysop", "00100", "Helsinki", callsign_};
  // Four questions and the final prompt make five rounds. The questions may come in any order or
  // not at all, and a host that keeps repeating one ends in the exception below.
  for (int asked = 0; asked < 5; ++asked) {
    const int which = session->ReadUntilAny(questions, 20000);
    if (which < 0) throw std::runtime_error("no BBS prompt after the login: " + session->unread());
    if (which == 0) return session;
    if (askedToRegister) *askedToRegister = true;
    // The city pattern stops short of the colon that ends the question, so the rest is read before
    // answering.
    if (which == 3) session->ReadUntil(":", 5000);
    session->Send(answers[which]);
  }
  throw std::runtime_error("the login asks too many questions");
}

}  // namespace holva::hosttest
