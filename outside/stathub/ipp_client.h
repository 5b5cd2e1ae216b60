// One printer on the network as its IPP service tells it: the requests the stand-in makes of a
// real printer (its state, trays, supplies and jobs; job commands; event subscriptions), each
// bounded by a timeout, through libcups. What the printer said is kept as it was said; turning it
// into item records is ipp_status's work.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct http_addrlist_s;  // libcups's address list

namespace stathub::ipp {

// How the printer answered the last request.
enum class Presence {
    Answering,     // a well-formed IPP answer
    NotAnswering,  // nothing listens, the connection broke, or no answer came within the timeout
    Refusing,      // it answers, but with an HTTP or IPP error, or with something that is not IPP
};

// printer-state.
enum class State { Unknown = 0, Idle = 3, Processing = 4, Stopped = 5 };

// One entry of printer-input-tray ("type=...;level=...;name=...;").
struct Tray {
    std::string name, type;
    int level = -2, maxCapacity = -2;  // -2 unknown, -3 some paper present (PWG)
    bool operator==(const Tray&) const = default;
};

// One entry of media-col-ready.
struct ReadyMedia {
    std::string source, sizeName;
    bool operator==(const ReadyMedia&) const = default;
};

// One marker (marker-names, marker-types, marker-levels at the same index).
struct Marker {
    std::string name, type;
    int level = -1;  // percent; -1 unavailable, -2 unknown, -3 some remaining
    bool operator==(const Marker&) const = default;
};

// job-state.
enum class JobState {
    Pending = 3,
    Held = 4,
    Processing = 5,
    Stopped = 6,
    Canceled = 7,
    Aborted = 8,
    Completed = 9
};

struct Job {
    int id = 0;
    std::string name, owner;  // UTF-8, as the printer said them
    JobState state = JobState::Pending;
    int pages = 0, pagesDone = 0;  // job-impressions and job-impressions-completed; 0 when not said
    bool stopping = false;         // a cancel the printer is carrying out (processing-to-stop-point)
    bool operator==(const Job&) const = default;
};

// What one look at the printer found.
struct Observation {
    Presence presence = Presence::NotAnswering;
    std::string problem;  // why it did not answer, in words (diagnostics only)
    State state = State::Unknown;
    std::vector<std::string> reasons;  // printer-state-reasons, "none" left out
    bool accepting = true;
    int queuedJobs = 0;
    std::vector<Tray> trays;
    std::vector<ReadyMedia> ready;
    std::vector<Marker> markers;
    bool twoSided = false;       // sides-supported offers two-sided printing
    bool notifications = false;  // it offers Create-Printer-Subscriptions and Get-Notifications
    bool jobControl = false;     // it offers Hold-Job and Release-Job
    std::vector<Job> jobs;       // the jobs not completed, in the printer's order
    // Equal in everything the items carry (the problem text left out).
    bool sameAs(const Observation& o) const;
};

// Parsed "ipp://host:port/path" (or ipps); empty host when the text is not such a URI.
struct Address {
    std::string scheme, host, resource;
    int port = 0;
    bool valid() const { return !host.empty(); }
};
Address parseUri(const std::string& uri);

// What a command on a job came to: 0 done, else the printer's refusal or why it could not be asked.
struct CommandResult {
    bool done = false;
    bool refused = false;  // the printer answered with an error (it does not allow the command)
    std::string problem;
};

class IppClient {
public:
    // timeoutMs bounds each connection and each request; *stop, when set, ends any request early
    // (it then fails), *wake only a wait for events (which then answers 0).
    IppClient(std::string uri, int timeoutMs, const std::atomic<bool>* stop = nullptr,
              const std::atomic<bool>* wake = nullptr);
    ~IppClient();
    IppClient(const IppClient&) = delete;
    IppClient& operator=(const IppClient&) = delete;

    // The state, reasons and acceptance only: a small request that shows whether anything moved.
    Observation lookBriefly();
    // Everything the items carry: state, trays, media, markers and the jobs not completed. With
    // everything, the printer is asked for all its attributes (what a simple poller asks for).
    Observation lookFully(bool everything = false);

    CommandResult cancelJob(int jobId, const std::string& user);
    CommandResult holdJob(int jobId, const std::string& user);
    CommandResult releaseJob(int jobId, const std::string& user);

    // Event notifications by pull: a subscription for printer and job events, then waits for them.
    // subscribe answers the subscription's id, or 0 when the printer refused or did not answer.
    int subscribe(int leaseSeconds);
    // Waits up to waitMs for events of the subscription. Answers: 1 events arrived, 0 none within
    // the wait, -1 the subscription is gone or the printer did not answer (subscribe again or poll).
    int waitForEvents(int subscriptionId, int waitMs);
    void unsubscribe(int subscriptionId);

    const std::string& uri() const { return uri_; }

private:
    struct Exchange;
    CommandResult jobCommand(int op, int jobId, const std::string& user);

    std::string uri_;
    Address address_;
    int timeoutMs_;
    const std::atomic<bool>* stop_;
    const std::atomic<bool>* wake_;
    ::http_addrlist_s* addresses_ = nullptr;  // the printer's addresses, looked up once
    int sequence_ = 1;                        // the next notification sequence number wanted
};

}  // namespace stathub::ipp
