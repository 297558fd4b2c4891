#!/usr/bin/env python3
"""The Slurm recipe of docs/batch-schedulers.md, run on a real cluster of one
node that this test starts and stops.

    match_shards_on_slurm.py REVERSI PLUGIN_DIR RECIPE

The recipe's job script, its submission and its watch are taken from
RECIPE as they are written there, with a smaller match (fewer games, three
parts, one CPU each):
- the job array plays the parts, the merge job that depends on it runs
  `reversi report` over them.  Its report must be the report of the same
  match played in one piece, and the merge job must succeed;
- a match whose SPRT decides on two parts, played with the third part held
  back: the watch must cancel the third.

The cluster is the test's own: a munge key, munged, slurm.conf, state and
spool folders in a private temporary folder, ports free at the time, and
slurmctld and slurmd as children of the test.  The machine's /etc/slurm,
/etc/munge and services are never used.  Every process of the cluster (the
daemons, slurmstepd, the jobs) carries SLURM_CONF naming the private
slurm.conf, so the end of the test, and a guard process if the test is
killed (a ctest timeout), find them all and end them.

The daemons run as the user who runs the test (root on CI; as any other
user slurmd can start only that user's jobs, which are all there are).
Without the programs the test is skipped with exit status 77, naming what
is missing.
"""
import os
import pwd
import re
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
PROGRAMS = ("munged", "slurmctld", "slurmd", "sbatch", "squeue", "sinfo", "scontrol", "scancel")
# Generous: a shared machine, or a CI machine of two cores.
CLUSTER_UP_SECONDS = 180
JOBS_DONE_SECONDS = 300
STOP_SECONDS = 30

# The recipe's match made small enough for a test; each change must still
# find its text in the recipe, so that the recipe tested is the one written.
RECIPE_CHANGES = (
    ("--array=0-19", "--array=0-2"),
    ("--cpus-per-task=4", "--cpus-per-task=1"),
)
# 18 games are 9 pairs: the SPRT cannot decide before 10, so the match in
# one piece plays them all, as the parts do.
WHOLE_GAMES = 18
# Kite wins every game against Otter: of 40 games (20 pairs) the first two
# parts hold 14 pairs, enough for the SPRT to accept elo1 (H1) without the
# third.
DECIDED_GAMES = 40


def programs_missing():
    path = os.environ.get("PATH", "") + ":/usr/sbin:/sbin"
    found = {name: shutil.which(name, path=path) for name in PROGRAMS}
    return [name for name, where in found.items() if not where], found


def free_ports(count):
    """Ports free now, all different (each held until all are chosen)."""
    held = [socket.socket() for _ in range(count)]
    try:
        for s in held:
            s.bind(("", 0))
        return [s.getsockname()[1] for s in held]
    finally:
        for s in held:
            s.close()


def processes_with(marker):
    """Live processes whose environment holds `marker` (zombies have none)."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit() or int(pid) == os.getpid():
            continue
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if marker in environ:
            found.append(int(pid))
    return found


def end_all_with(marker, grace):
    """SIGTERM, `grace` seconds to end, then SIGKILL until none is left (a
    dying slurmd may still have started a slurmstepd).  Returns the ones
    that were still there for SIGKILL."""
    def signal_all(sig):
        found = processes_with(marker)
        for pid in found:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        return found

    signal_all(signal.SIGTERM)
    deadline = time.monotonic() + grace
    while processes_with(marker) and time.monotonic() < deadline:
        time.sleep(0.2)
    killed = []
    for _ in range(50):
        found = signal_all(signal.SIGKILL)
        if not found:
            break
        killed += found
        time.sleep(0.2)
    return killed


def start_guard(marker, work):
    """A process outside the test's process tree and group that waits for
    the test to end, however it ends, and then ends whatever is left of the
    cluster and removes its folder.  Returns the pipe end the test holds."""
    read_end, write_end = os.pipe()
    pid = os.fork()
    if pid:
        os.close(read_end)
        os.waitpid(pid, 0)
        return write_end
    os.setsid()
    if os.fork():
        os._exit(0)
    os.close(write_end)
    null = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(null, fd)
    try:
        while os.read(read_end, 1):
            pass
        end_all_with(marker, 10)
        shutil.rmtree(work, ignore_errors=True)
    finally:
        os._exit(0)


class Cluster:
    """slurmctld, slurmd and munged of a private folder."""

    def __init__(self, work, programs, env):
        self.work = work
        self.programs = programs
        self.env = env
        self.node = socket.gethostname().split(".")[0]
        self.daemons = {}

    def path(self, name):
        return os.path.join(self.work, name)

    def write_config(self):
        for folder in ("state", "spool"):
            shutil.rmtree(self.path(folder), ignore_errors=True)
            os.makedirs(self.path(folder))
        cpus = len(os.sched_getaffinity(0))  # as nproc counts them
        controller_port, node_port = free_ports(2)
        user = pwd.getpwuid(os.getuid()).pw_name
        lines = [
            "ClusterName=reversi-test",
            f"SlurmctldHost={self.node}(127.0.0.1)",
            f"SlurmctldPort={controller_port}",
            f"SlurmdPort={node_port}",
            f"SlurmUser={user}",
            f"SlurmdUser={user}",
            "AuthType=auth/munge",
            "CredType=cred/munge",
            f"AuthInfo=socket={self.path('munge.socket')}",
            f"StateSaveLocation={self.path('state')}",
            f"SlurmdSpoolDir={self.path('spool')}",
            f"SlurmctldPidFile={self.path('slurmctld.pid')}",
            f"SlurmdPidFile={self.path('slurmd.pid')}",
            f"SlurmctldLogFile={self.path('slurmctld.log')}",
            f"SlurmdLogFile={self.path('slurmd.log')}",
            "ProctrackType=proctrack/linuxproc",
            "TaskPlugin=task/none",
            "SelectType=select/cons_tres",
            # CPUs only: with memory a resource too, each job would take
            # the whole node's memory and the parts would run one at a time.
            "SelectTypeParameters=CR_CPU",
            "ReturnToService=2",
            "AccountingStorageType=accounting_storage/none",
            "JobAcctGatherType=jobacct_gather/none",
            "JobCompType=jobcomp/none",
            "MpiDefault=none",
            "SwitchType=switch/none",
            "MailProg=/bin/true",
            # The finished jobs' exit codes stay readable for a while.
            "MinJobAge=600",
            f"NodeName={self.node} NodeAddr=127.0.0.1 CPUs={cpus} RealMemory=256 State=UNKNOWN",
            f"PartitionName=test Nodes={self.node} Default=YES MaxTime=INFINITE State=UP",
        ]
        with open(self.path("slurm.conf"), "w") as f:
            f.write("\n".join(lines) + "\n")

    def start(self, name, arguments):
        log = open(self.path(f"{name}.out"), "wb")
        self.daemons[name] = subprocess.Popen(
            [self.programs[name]] + arguments, stdin=subprocess.DEVNULL, stdout=log,
            stderr=subprocess.STDOUT, env=self.env, start_new_session=True)
        log.close()

    def run(self, *arguments, check=True):
        return subprocess.run(list(arguments), env=self.env, capture_output=True, text=True,
                              timeout=60, check=check).stdout

    def node_state(self):
        try:
            return self.run("sinfo", "-h", "-n", self.node, "-o", "%t", check=False).strip()
        except subprocess.TimeoutExpired:
            return ""

    def ended(self):
        return [name for name, p in self.daemons.items() if p.poll() is not None]

    def up(self):
        # munged wants its socket's folder searchable by all, and its key
        # readable by its user only.
        os.chmod(self.work, 0o711)
        with open(self.path("munge.key"), "wb") as f:
            f.write(os.urandom(1024))
        os.chmod(self.path("munge.key"), 0o400)
        self.start("munged", [
            "-F", f"--socket={self.path('munge.socket')}", f"--key-file={self.path('munge.key')}",
            f"--pid-file={self.path('munged.pid')}", f"--log-file={self.path('munged.log')}",
            f"--seed-file={self.path('munged.seed')}"
        ])
        deadline = time.monotonic() + CLUSTER_UP_SECONDS
        while not os.path.exists(self.path("munge.socket")):
            if self.ended() or time.monotonic() > deadline:
                return "munged did not start"
            time.sleep(0.1)
        for attempt in range(3):
            problem = self.start_slurm(deadline)
            if problem != "port taken":
                return problem
            # Another program took a port between its choice and its use.
            self.stop()
        return "the ports chosen were taken three times"

    def start_slurm(self, deadline):
        self.write_config()
        conf = ["-D", "-f", self.path("slurm.conf")]
        self.start("slurmctld", conf)
        self.start("slurmd", conf)
        while self.node_state() != "idle":
            if self.ended():
                for name in self.ended():
                    with open(self.path(f"{name}.out"), errors="replace") as f:
                        if "Address already in use" in f.read():
                            return "port taken"
                return f"{', '.join(self.ended())} ended while the cluster started"
            if time.monotonic() > deadline:
                return f"node {self.node} not idle after {CLUSTER_UP_SECONDS} s"
            time.sleep(0.5)
        return None

    def jobs(self):
        return self.run("squeue", "-h", "-o", "%i %T %R", check=False).split("\n")[:-1]

    def stop(self, everything=False):
        """Ends the jobs, then Slurm's daemons, and munged too if `everything`."""
        controller = self.daemons.get("slurmctld")
        if controller is not None and controller.poll() is None:
            try:
                self.run("scancel", "--user", str(os.getuid()), check=False)
                deadline = time.monotonic() + STOP_SECONDS
                while self.jobs() and time.monotonic() < deadline:
                    time.sleep(0.5)
            except subprocess.TimeoutExpired:
                pass
        for name in ("slurmd", "slurmctld") + (("munged",) if everything else ()):
            daemon = self.daemons.get(name)
            if daemon is None or daemon.poll() is not None:
                continue
            os.killpg(daemon.pid, signal.SIGTERM)
            try:
                daemon.wait(STOP_SECONDS)
            except subprocess.TimeoutExpired:
                os.killpg(daemon.pid, signal.SIGKILL)
                daemon.wait()

    def logs(self):
        """The last lines of the daemons' and the jobs' output."""
        names = ["munged.out", "slurmctld.out", "slurmd.out"]
        for folder, _, files in os.walk(self.work):
            if os.path.basename(folder) == "logs":
                names += sorted(os.path.relpath(os.path.join(folder, f), self.work) for f in files)
        text = []
        for name in names:
            try:
                with open(self.path(name), errors="replace") as f:
                    tail = f.read().splitlines()[-30:]
            except OSError:
                continue
            text.append(f"--- {name} (last lines)\n" + "\n".join(tail))
        return "\n".join(text)


class RecipeChanged(Exception):
    """The recipe no longer holds what the test runs."""


def recipe_blocks(recipe):
    """The shell blocks of the recipe's Slurm section: the job script (a
    function of the number of games), the submission, the watch that cancels
    the parts once the SPRT has decided."""
    with open(recipe) as f:
        text = f.read()
    section = re.search(r"^## Slurm.*?(?=^## )", text, re.M | re.S)
    if not section:
        raise RecipeChanged(f"{recipe}: no \"## Slurm\" section")
    blocks = re.findall(r"^```sh\n(.*?)^```", section.group(0), re.M | re.S)
    if len(blocks) < 3:
        raise RecipeChanged(f"{recipe}: the Slurm section lacks its job script, submission or "
                            "watch")

    def script(games):
        text = blocks[0]
        for old, new in RECIPE_CHANGES + (("--games 2000", f"--games {games}"),):
            if text.count(old) != 1:
                raise RecipeChanged(f"{recipe}: the job script no longer holds \"{old}\" once")
            text = text.replace(old, new)
        return text

    return script, blocks[1], blocks[2]


def match_in_one_piece(reversi, script, records):
    """The job script's match without its part: the same schedule played
    whole into `records`."""
    command = re.search(r"^exec reversi (match .*?[^\\])$", script, re.M | re.S)
    if not command:
        raise RecipeChanged("the job script does not end in exec reversi match ...")
    words = shlex.split(command.group(1).replace("\\\n", " "))
    whole = [reversi]
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word in ("--jobs", "--shard", "--records"):
            skip = True
        elif word != "--resume":
            whole.append(word)
    return whole + ["--jobs", "2", "--records", records]


def results(report):
    """The report without the lines of one run only (its header, time, what
    it read back or wrote), as the match tests compare reports."""
    own = ("match:", "time:", "records:", "resumed:", "report:")
    return [line for line in report.splitlines() if not line.startswith(own)]


def check(reversi, recipe, work, cluster, env):
    script, submission, watch = recipe_blocks(recipe)
    failures = check_merge(reversi, script(WHOLE_GAMES), submission, work, cluster, env)
    if not failures:
        decided = os.path.join(work, "decided")
        os.mkdir(decided)
        failures = check_watch(script(DECIDED_GAMES), watch, decided, cluster, env)
    return failures


def part_log(script, part):
    """Where the job script has a part write its output."""
    output = re.search(r"^#SBATCH --output=(\S+)$", script, re.M)
    if not output:
        raise RecipeChanged("the job script names no --output for the parts' logs")
    return output.group(1).replace("%a", str(part))


def wait_for_jobs(cluster, done, seconds=JOBS_DONE_SECONDS):
    """Polls squeue until done(jobs); a failure, or None."""
    deadline = time.monotonic() + seconds
    while not done(cluster.jobs()):
        if cluster.ended():
            return f"{', '.join(cluster.ended())} ended while the jobs ran"
        if time.monotonic() > deadline:
            return f"jobs not done after {seconds} s:\n" + "\n".join(cluster.jobs())
        time.sleep(0.5)
    return None


def check_merge(reversi, script, submission, work, cluster, env):
    """The job array and the merge job as the recipe submits them: the
    report of the whole match."""
    failures = []
    with open(os.path.join(work, "match.sbatch"), "w") as f:
        f.write(script)

    whole = match_in_one_piece(reversi, script, os.path.join(work, "whole"))
    played = subprocess.run(whole, env=env, capture_output=True, text=True, timeout=120)
    if played.returncode != 0:
        return [f"the match in one piece: status {played.returncode}\n{played.stderr}"]

    began = time.monotonic()
    problem = cluster.up()
    if problem:
        return [problem]
    print(f"the cluster came up in {time.monotonic() - began:.1f} s")
    began = time.monotonic()
    submitted = subprocess.run(["sh", "-e", "-c", submission], cwd=work, env=env,
                               capture_output=True, text=True, timeout=60)
    merge = re.search(r"^Submitted batch job (\d+)$", submitted.stdout, re.M)
    if submitted.returncode != 0 or not merge:
        return [f"the submission: status {submitted.returncode}\n{submitted.stdout}"
                f"{submitted.stderr}"]
    merge = merge.group(1)

    problem = wait_for_jobs(cluster, lambda jobs: not jobs)
    if problem:
        return [problem]
    print(f"the parts and the merge ran in {time.monotonic() - began:.1f} s")

    state = cluster.run("scontrol", "show", "job", merge, check=False)
    if "JobState=COMPLETED" not in state or "ExitCode=0:0" not in state:
        failures.append(f"the merge job did not succeed:\n{state}")
    for part in range(3):
        log = os.path.join(work, part_log(script, part))
        if not os.path.exists(log):
            failures.append(f"part {part} wrote no log {log}")
    try:
        with open(os.path.join(work, "report.txt")) as f:
            report = f.read()
    except OSError as e:
        return failures + [f"the merge job wrote no report: {e}"]
    lines = results(report)
    wrong = []
    games = f"{WHOLE_GAMES} of {WHOLE_GAMES} games"
    if f"report: match Kite vs Otter, 3 folders, {games}\n" not in report:
        wrong.append("it does not read the three parts whole")
    if not lines or lines[-1] != "status 0":
        wrong.append("its status is not 0 (every game there, no decision)")
    elif lines[:-1] != results(played.stdout):
        wrong.append("it differs from the match in one piece")
    if wrong:
        failures.append(f"the merge job's report: {'; '.join(wrong)}:\n{report}\n"
                        f"the match in one piece:\n{played.stdout}")
    return failures


def check_watch(script, watch, folder, cluster, env):
    """The recipe's watch, run once two of the three parts have played (the
    third held back): the SPRT has decided, so the third part is cancelled
    before it starts."""
    with open(os.path.join(folder, "match.sbatch"), "w") as f:
        f.write(script)
    os.mkdir(os.path.join(folder, "logs"))
    began = time.monotonic()
    array = subprocess.run(["sbatch", "--parsable", "--hold", "match.sbatch"], cwd=folder,
                           env=env, capture_output=True, text=True, timeout=60)
    if array.returncode != 0:
        return [f"the held job array: status {array.returncode}\n{array.stderr}"]
    array = array.stdout.strip().split(";")[0]
    cluster.run("scontrol", "release", f"{array}_0", f"{array}_1")
    problem = wait_for_jobs(cluster,
                            lambda jobs: [job.split()[0] for job in jobs] == [f"{array}_2"])
    if problem:
        return [problem]
    # Not sh -e: the watch reads the report's status.
    watched = subprocess.run(["sh", "-c", watch], cwd=folder, env=dict(env, array=array),
                             capture_output=True, text=True, timeout=60)
    problem = wait_for_jobs(cluster, lambda jobs: not jobs, STOP_SECONDS)
    if problem:
        return [f"the watch did not cancel the third part ({problem}); it printed:\n"
                f"{watched.stdout}{watched.stderr}"]
    print(f"two parts, the watch and the cancel ran in {time.monotonic() - began:.1f} s")
    failures = []
    if watched.returncode != 0:
        failures.append(f"the watch: status {watched.returncode}\n{watched.stderr}")
    if os.path.exists(os.path.join(folder, part_log(script, 2))):
        failures.append("the third part ran")
    try:
        with open(os.path.join(folder, "report.txt")) as f:
            report = f.read()
    except OSError as e:
        return failures + [f"the watch wrote no report: {e}"]
    # Part 3 holds pairs 3, 6, ..., 18 of the 20: 12 games.
    if (not re.search(r"^SPRT .*: H1 accepted$", report, re.M)
            or "\nmissing: 12 games: " not in report):
        failures.append(f"the watch's report is not an SPRT decided with part 3 missing:\n{report}")
    return failures


class Stopped(BaseException):
    pass


def stop_on(number, frame):
    raise Stopped(number)


def main():
    reversi, plugins, recipe = sys.argv[1:4]
    missing, programs = programs_missing()
    if missing:
        print(f"skipped: Slurm or munge not installed (missing: {' '.join(missing)}; "
              "Debian packages slurm-wlm munge)")
        return SKIPPED
    # A ctest timeout or Ctrl-C still stops the cluster.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, stop_on)
    work = tempfile.mkdtemp(prefix="reversi-slurm-")
    marker = f"SLURM_CONF={os.path.join(work, 'slurm.conf')}".encode()
    guard = start_guard(marker, work)
    env = dict(os.environ,
               SLURM_CONF=os.path.join(work, "slurm.conf"),
               PATH=os.path.dirname(os.path.abspath(reversi)) + ":" + os.environ.get("PATH", ""),
               REVERSI_PLUGIN_PATH=plugins)
    for name in list(env):
        # The test's own cluster only, whatever the caller's shell had set.
        if name.startswith(("SBATCH_", "SLURM_", "SQUEUE_", "SINFO_")) and name != "SLURM_CONF":
            del env[name]
    cluster = Cluster(work, programs, env)
    failures = []
    try:
        failures = check(reversi, recipe, work, cluster, env)
    except RecipeChanged as e:
        failures.append(str(e))
    except Stopped as e:
        failures.append(f"stopped by signal {e.args[0]}")
    except Exception as e:  # a failure of the test, reported with the cluster's logs
        failures.append(f"{type(e).__name__}: {e}")
    finally:
        if failures:
            failures.append(cluster.logs())
        cluster.stop(everything=True)
        # Once the daemons have stopped nothing of the cluster is left but
        # a slurmstepd on its way out.
        killed = end_all_with(marker, STOP_SECONDS)
        if killed:
            failures.append(f"processes of the cluster still running after it stopped: {killed}")
        shutil.rmtree(work, ignore_errors=True)
        os.close(guard)
    for failure in failures:
        print(failure)
    print("FAILED" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
