// banner.rs - prints a ruler wider than one listing row, to show continuation rows.
fn main() {
    let ruler = "----+----1----+----2----+----3----+----4----+----5----+----6----+----7----+----8----+----9----+----0----+----1----+----2----+----3----+----4----+----5----+----6----+----7";
    println!("{}", ruler);
    println!("{} columns", ruler.len());
}
