#!/usr/bin/python3
"""chromamatch-plot's summary and figure of many journals against pandas.

summary_vs_pandas.py PLOT [RUNS [SAMPLES [OBSERVERS]]]

Writes RUNS journals of SAMPLES samples (make_journals.py) to a temporary
folder, then times in the same run, best of three each:
  - pandas (Debian's python3-pandas) reading every journal and computing
    each run's and preset's mean and SD of u', v', in this process and as
    a process of its own (with its start-up);
  - `PLOT FOLDER --table FILE`, the summary alone;
  - `PLOT FOLDER --facet observer -o FILE.png`, the figure of every run;
and prints each time with its ratio to pandas's, and the largest difference
between the two summaries' means and SDs. Not part of the tests.
"""
import glob
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

PANDAS_SUMMARY = r'''
import glob, sys
import pandas as pd
files = sorted(glob.glob(sys.argv[1] + "/*.csv"))
frames = []
for name in files:
    f = pd.read_csv(name, usecols=["chosen_u", "chosen_v", "preset", "kind"])
    f = f[f["kind"] == "sample"]
    f["run"] = name
    frames.append(f)
data = pd.concat(frames)
summary = data.groupby(["run", "preset"]).agg(
    mean_u=("chosen_u", "mean"), mean_v=("chosen_v", "mean"),
    sd_u=("chosen_u", lambda x: x.std(ddof=0)), sd_v=("chosen_v", lambda x: x.std(ddof=0)))
summary.to_csv(sys.argv[2])
'''


def best_of(times, action):
    best = None
    for _ in range(times):
        start = time.perf_counter()
        action()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    plot = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    samples = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    observers = sys.argv[4] if len(sys.argv) > 4 else str(max(1, runs // 20))
    with tempfile.TemporaryDirectory() as work:
        folder = os.path.join(work, "journals")
        subprocess.run([sys.executable, os.path.join(HERE, "make_journals.py"), folder, str(runs), str(samples),
                        observers], check=True)
        size = sum(os.path.getsize(f) for f in glob.glob(folder + "/*.csv"))
        print("%d journals of %d samples, %.1f MB" % (runs, samples, size / 1e6))
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")

        pandas_out = os.path.join(work, "pandas.csv")
        pandas_code = compile(PANDAS_SUMMARY, "pandas_summary", "exec")

        def pandas_in_process():
            saved = sys.argv
            sys.argv = ["pandas_summary", folder, pandas_out]
            try:
                exec(pandas_code, {"__name__": "pandas_summary"})
            finally:
                sys.argv = saved

        pandas_in_process()  # imports pandas once, outside the timing
        pandas_time = best_of(3, pandas_in_process)
        pandas_process = best_of(3, lambda: subprocess.run(
            [sys.executable, "-c", PANDAS_SUMMARY, folder, pandas_out], check=True))

        table = os.path.join(work, "table.csv")
        picture = os.path.join(work, "figure.png")
        run = lambda args: subprocess.run([plot, folder] + args, check=True, env=env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
        table_time = best_of(3, lambda: run(["--table", table]))
        figure_time = best_of(3, lambda: run(["--facet", "observer", "-o", picture]))

        print("pandas, in process:            %7.3f s" % pandas_time)
        print("pandas, with its start-up:     %7.3f s" % pandas_process)
        print("chromamatch-plot --table:      %7.3f s  %.2f of pandas in process, %.2f with start-up"
              % (table_time, table_time / pandas_time, table_time / pandas_process))
        print("chromamatch-plot --facet figure: %5.3f s  %.2f of pandas in process"
              % (figure_time, figure_time / pandas_time))

        import pandas as pd
        ours = pd.read_csv(table)
        theirs = pd.read_csv(pandas_out)
        theirs["runs"] = theirs["run"].map(lambda p: os.path.basename(os.path.dirname(p)) + "/" + os.path.basename(p))
        merged = ours.merge(theirs, on=["runs", "preset"], suffixes=("", "_pandas"))
        assert len(merged) == len(ours) == len(theirs), (len(merged), len(ours), len(theirs))
        worst = max((merged[c] - merged[c + "_pandas"]).abs().max() for c in ["mean_u", "mean_v", "sd_u", "sd_v"])
        print("largest difference from pandas's means and SDs: %.3g" % worst)


if __name__ == "__main__":
    main()
