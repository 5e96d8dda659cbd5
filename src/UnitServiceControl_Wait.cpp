#include "UnitServiceControl.h"

namespace {

// A service that moves neither its state nor its check point for this long, or for its own
// wait hint if that is longer, has stalled: the platform's guidance for waiting on a service
// gives up at the same point. A service that keeps raising its check point is never cut short.
constexpr ULONGLONG kStallLimitMilliseconds = 60 * 1000;

constexpr DWORD kSecond = 1000;

// Notes when the service last showed progress, so that a stalled one can be given up.
class StallWatch {
public:
    StallWatch(const SERVICE_STATUS& status, ULONGLONG now)
        : state_(status.dwCurrentState), checkPoint_(status.dwCheckPoint), since_(now)
    {
    }

    bool stalled(const SERVICE_STATUS& status, ULONGLONG now)
    {
        if (status.dwCurrentState != state_ || status.dwCheckPoint != checkPoint_) {
            state_ = status.dwCurrentState;
            checkPoint_ = status.dwCheckPoint;
            since_ = now;
            return false;
        }
        const ULONGLONG limit = status.dwWaitHint > kStallLimitMilliseconds
                                    ? status.dwWaitHint
                                    : kStallLimitMilliseconds;
        return now - since_ > limit;
    }

private:
    DWORD state_;
    DWORD checkPoint_;
    ULONGLONG since_;
};

// Sleeps through one cycle a second at a time, moving the bar and letting the window run
// after each second. False when the window asked to close, which ends the wait.
bool SleepThroughCycle(DWORD seconds, ServiceWaitHost& host)
{
    host.SetProgressMin(0);
    host.SetProgressMax(int(seconds));
    host.SetProgressPosition(0);
    for (DWORD i = 0; i <= seconds; ++i) {
        host.Sleep(kSecond);
        host.SetProgressPosition(int(i));
        host.ProcessMessages();
        if (host.CloseRequested())
            return false;
    }
    return true;
}

// What ends a wait: the state it waits for, and a state that says the request has come to
// nothing (0 for none).
struct WaitEnd {
    DWORD targetState;
    DWORD failedState;

    bool reached(const SERVICE_STATUS& status) const
    {
        return status.dwCurrentState == targetState ||
               (failedState != 0 && status.dwCurrentState == failedState);
    }
};

// Polls once per cycle, each cycle as long as the service's last wait hint in whole seconds
// plus one, until the target or the failed state shows, a query fails, the check point
// falls, the service stalls or the window closes. The outcome is whatever lastSeen holds then.
void WaitWithProgress(SC_HANDLE service, WaitEnd end, SERVICE_STATUS& lastSeen,
                      ServiceWaitHost& host, const ServiceManagerApi& scm)
{
    StallWatch watch(lastSeen, host.NowMilliseconds());
    while (!end.reached(lastSeen)) {
        const DWORD previousCheckPoint = lastSeen.dwCheckPoint;
        if (!SleepThroughCycle(lastSeen.dwWaitHint / kSecond, host))
            return;

        SERVICE_STATUS polled{};
        if (!scm.QueryServiceStatus(service, &polled))
            return;
        lastSeen = polled;
        if (lastSeen.dwCheckPoint < previousCheckPoint)
            return;
        if (watch.stalled(lastSeen, host.NowMilliseconds()))
            return;
    }
}

// The frame shared by start and stop: connect, open the service, send the request, take the
// first status and wait from it. request fills lastSeen where the call itself reports a
// status, and says whether the manager accepted the request.
template <class Request>
bool RequestAndWait(const std::string& machineName, const std::string& keyName,
                    DWORD serviceAccess, WaitEnd end, Request request, ServiceWaitHost& host,
                    const ServiceManagerApi& scm)
{
    SERVICE_STATUS lastSeen{};
    ScHandle manager(scm, scm.OpenSCManagerA(machineName.c_str(), nullptr, SC_MANAGER_CONNECT));
    if (!manager)
        return false;
    ScHandle service(scm, scm.OpenServiceA(manager.get(), keyName.c_str(), serviceAccess));
    if (!service)
        return false;

    if (request(service.get(), lastSeen)) {
        SERVICE_STATUS first{};
        if (scm.QueryServiceStatus(service.get(), &first)) {
            lastSeen = first;
            WaitWithProgress(service.get(), end, lastSeen, host, scm);
        }
    }
    return lastSeen.dwCurrentState == end.targetState;
}

} // namespace

bool StartServiceAndWait(const std::string& machineName, const std::string& keyName,
                         ServiceWaitHost& host, const ServiceManagerApi& scm)
{
    auto start = [&scm](SC_HANDLE service, SERVICE_STATUS&) {
        return scm.StartServiceA(service, 0, nullptr) != FALSE;
    };
    // Once the manager has taken a start, it shows the service stopped only when the
    // service has ended: the start has failed, however its check point stands.
    return RequestAndWait(machineName, keyName, SERVICE_START | SERVICE_QUERY_STATUS,
                          WaitEnd{SERVICE_RUNNING, SERVICE_STOPPED}, start, host, scm);
}

bool StopServiceAndWait(const std::string& machineName, const std::string& keyName,
                        ServiceWaitHost& host, const ServiceManagerApi& scm)
{
    // Whatever the stop request leaves in the record counts as the service's status, even
    // when the request is refused: the manager may report the service stopped already.
    auto stop = [&scm](SC_HANDLE service, SERVICE_STATUS& lastSeen) {
        return scm.ControlService(service, SERVICE_CONTROL_STOP, &lastSeen) != FALSE;
    };
    // A service may still show itself running for a moment after it has taken the stop.
    return RequestAndWait(machineName, keyName, SERVICE_STOP | SERVICE_QUERY_STATUS,
                          WaitEnd{SERVICE_STOPPED, 0}, stop, host, scm);
}
