/*
 * Builds the scan help from three parts: a fixed usage and file description, the grid parameter
 * paragraph from GridParametersHelp, and a fixed list of further grid keys, options and exit
 * statuses.
 */
#include "cli/ScanHelpText.h"

#include "cli/ParameterHelp.h"

namespace cli {

// The raw literals keep their spaces and line breaks exactly as written. The first literal ends
// with a blank line, and the generated paragraph ends in "Further keys:" and a newline. The second
// literal therefore starts directly with the indented key lines, which use the same column layout.
// Only the list of parameter keys follows the table; the further keys, options and exit statuses
// are fixed text here.
std::string ScanHelpText() {
    return R"(Usage: raftmere-sim scan GRID --out DIR [--shard I/N | --shard-index I --shard-count N]
                         [--resume] [--threads N] [--allow-large]
       raftmere-sim scan GRID [--out DIR] --dry-run [--list]
       raftmere-sim merge DIR... --out DIR

Runs every parameter set of a grid with its replicates and writes into DIR:
  runs.csv       one row per set, replicate and composition: set, replicate, the ten
                 parameters, Xc and the nine result columns of the data file.
  summary.csv    one row per set and composition: n, mean, sd, se and the 95 % confidence
                 interval (Student t) of mXLo and AveMolVol, and per set the composition
                 where mXLo first reaches 50 % (Xc50_..., over the replicates that reach it;
                 its interval by bootstrap over the replicates).
                 A value that cannot be computed is NaN.
  plots/         mXLo.svg/.png and AveMolVol.svg/.png: one curve per set with its 95 % band
                 (picture mode: points with error bars); more than 6 sets in panels (none
                 for more than 1000 sets).
  manifest.toml  program and build, command line, host, generator, seed, the grid, whether
                 the scan was resumed, processes and threads, start and end time.
  grid.toml, finished-units.log, unit-results.bin
                 the grid as read, a checksummed line per finished unit, and the units'
                 results, for --resume and merge.
First the plan goes to standard error: sets, units, compositions, lattice points, and the
time and disk the scan will take (the time from short runs of the grid's cheapest and costliest
sets here, which take well under a second); at the end
one line tells what was written where, with wall and processor time.

)" + cli::GridParametersHelp() + R"(  dy = "dx"             a parameter given another's name takes its value in every set.
  zip = ["dx", "dy"]    lists of equal length that advance together (several groups:
                        zip = [["nx", "ny"], ["dx", "dy"]]).
  mode = "sweep"        the compositions of xc (default), or "picture": one at xchol.
  xc = [0.72, 0.74]     a sweep's compositions: a number, list or range, increasing, from 0
                        to below 2 (default: the 51 of the data file, 0.00 to 0.50).
  replicates = N        runs per set (default 1).
  generator = "original"  the desktop program's generator (default): replicate r is the r-th
                        run after start, as "raftmere-sim --runs r" writes last.
  generator = "pcg64"   uniform positions over the whole lattice; needs seed = S. Each set and
                        replicate has a stream of its own.
  domains = true        also count the Lo domains of every composition: runs.csv gets
                        lo_points, domains, largest, mean_size, spans_x, spans_y, spans_either,
                        spans_both, clusters_per_site and mean_size_finite; summary.csv their
                        statistics (the 0/1 spans_ with Wilson intervals), largest_share (% of
                        the lattice in the largest domain) and Xp50, the composition where a
                        domain spanning the lattice first appears in half of the replicates,
                        with a bootstrap interval; plots/ largest_share and spanning.
  domains = "distribution"  the same, and clusters.csv: domains per lattice point by size,
                        in bins of powers of two.
  [plot]                how the plots show the sets (the rest by the rule in the README):
    facet = "dx"          a panel per value of this parameter,
    colour = "xcrit"      a colour per value of this one,
    line = "nx"           a line style (picture mode: marker) per value of this one, which
                          has at most 4 values;
    columns = 3           the columns of panels (1 to width_mm / 40; default: chosen so that
                          up to 12 panels fit a page of 180 x 240 mm),
    width_mm = 180        the figures' width (40 to 1000); text is at least 7 pt at it,
    height_mm = 240       the figures' height (40 to 1000; default: as the panels need),
    dpi = 300             the PNGs' resolution (50 to 1200).

Options:
  --out DIR       the results' directory: new or empty (it is made and locked first), or,
                  with --resume, one holding this scan. Anything else is refused.
  --resume        continue the scan in DIR: finished units are kept, records that cannot be
                  believed are named and their units run again, the rest run.
  --threads N     units run at once (default: one per core).
  --shard I/N     run only share I of N (every N-th unit, I from 1) into DIR, for job arrays;
                  then "raftmere-sim merge DIR1 ... DIRN --out DIR" writes the same files as a
                  whole scan. A missing, repeated, unfinished or damaged shard is refused.
  --shard-index I --shard-count N
                  the same with I from 0 (--shard-index 0 is --shard 1/N), as job arrays
                  number their tasks.
  --dry-run       print the plan and end, writing nothing; with --list, the sets as a table
                  on standard output.
  --allow-large   run a scan whose plan is above a day, 10 GB or the free space of DIR,
                  which is refused otherwise.
Under "mpirun -n K raftmere-sim scan ..." (when built with MPI) the ranks share the units,
each running one at a time (so start one rank per core); rank 0 writes the files.

Exit status: 0 done; 1 some units failed (named on standard error and in the manifest; the
files hold the others), a file could not be written or the disk is full (finished units
kept; use --resume); 2 bad usage, a refused grid, directory or plan (nothing written); 130 or
143 stopped by Ctrl-C or SIGTERM (finished units kept; use --resume).
)";
}

}  // namespace cli
