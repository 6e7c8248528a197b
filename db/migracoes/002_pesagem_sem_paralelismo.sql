-- Version 2: the weighings' table is read without parallel workers. The register's searches read
-- a week of one company and category through an index (tens of milliseconds of work); on a large
-- table the planner chose a parallel plan for them, and starting its workers cost more than the
-- whole search (a search of a 1M-row table took 1.6 to 2.3 times as long as on a 10k-row one).
-- Undo with: ALTER TABLE valmo_pec.pesagem RESET (parallel_workers);
ALTER TABLE valmo_pec.pesagem SET (parallel_workers = 0);
